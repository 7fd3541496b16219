#pragma once
// Menus: a bar of named menu items; each item may hold items of its own.
// Caption "&" marks the mnemonic, "-" makes a separator. Shortcut text like "Ctrl+Q".
#include "framework/core/Text.h"
#include <functional>
#include <memory>
#include <vector>

namespace fw {

class MenuItem : public std::enable_shared_from_this<MenuItem> {
  public:
    enum class Standard { None, Quit, Undo, Cut, Copy, Paste, Clear, SelectAll };
    MenuItem() = default;
    MenuItem(const Text& name, const Text& caption, const Text& shortcut = Text());
    virtual ~MenuItem() = default;

    Text Name;
    Text Caption;
    Text Shortcut;
    bool Visible = true;
    bool AutoEnable = true;
    bool Enabled = true;
    Standard Role = Standard::None;
    std::function<bool(MenuItem&)> Action; // true when handled

    // An entry with its name, caption, shortcut and role ("-" as caption makes a separator).
    static std::shared_ptr<MenuItem> Make(const Text& name, const Text& caption,
                                          const Text& shortcut = Text(), Standard role = Standard::None);

    bool IsSeparator() const { return Caption == Text("-"); }
    void Append(std::shared_ptr<MenuItem> child);
    // Appends to the menu held under menuName (a direct child); nothing when there is none.
    void AppendToChild(const Text& menuName, std::shared_ptr<MenuItem> item);
    std::shared_ptr<MenuItem> Child(const Text& name) const; // direct child by name
    // Any entry at any depth by name (this item included); null when absent.
    std::shared_ptr<MenuItem> Find(const Text& name);
    const std::vector<std::shared_ptr<MenuItem>>& Children() const { return children_; }

    // Chooses the item as the user would.
    void Choose();

  private:
    std::vector<std::shared_ptr<MenuItem>> children_;
};

// The framework's quit item: choosing it asks the application to quit.
class QuitMenuItem : public MenuItem {
  public:
    QuitMenuItem(const Text& name, const Text& caption, const Text& shortcut = Text());
};

class MenuBar : public MenuItem {
  public:
    MenuBar() { Name = "MenuBar"; }
};

using MenuItemPtr = std::shared_ptr<MenuItem>;
using MenuBarPtr = std::shared_ptr<MenuBar>;

} // namespace fw
