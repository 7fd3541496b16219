/*
 * Builds menu trees of shared MenuItem nodes and carries out a choice on one of them. Each item
 * owns its children in the order appended; Child looks one level down, while Find searches
 * depth-first with the item itself first. Choose offers the choice to the item's own Action, then
 * to the current application's HandleMenu by name. Only when neither handles it does a Quit role
 * end the program, through the application or, when there is none, through RequestQuit(0).
 */
#include "framework/core/Menu.h"
#include "framework/core/Application.h"
#include "framework/core/EventLoop.h"

namespace fw {

MenuItem::MenuItem(const Text& name, const Text& caption, const Text& shortcut)
    : Name(name), Caption(caption), Shortcut(shortcut) {}

std::shared_ptr<MenuItem> MenuItem::Make(const Text& name, const Text& caption, const Text& shortcut,
                                         Standard role) {
    auto item = std::make_shared<MenuItem>(name, caption, shortcut);
    item->Role = role;
    return item;
}

void MenuItem::AppendToChild(const Text& menuName, std::shared_ptr<MenuItem> item) {
    if (auto menu = Child(menuName)) menu->Append(std::move(item));
}

void MenuItem::Append(std::shared_ptr<MenuItem> child) {
    // A null child is dropped, so children_ never holds null and Child and Find can dereference
    // each entry.
    if (child) children_.push_back(std::move(child));
}

std::shared_ptr<MenuItem> MenuItem::Child(const Text& name) const {
    for (const auto& c : children_)
        if (c->Name == name) return c;
    return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::Find(const Text& name) {
    if (Name == name) return shared_from_this();
    for (const auto& c : children_)
        if (auto hit = c->Find(name)) return hit;
    return nullptr;
}

void MenuItem::Choose() {
    if (Action && Action(*this)) return;
    auto* app = Application::Current();
    if (app && app->HandleMenu(Name)) return;
    if (Role == Standard::Quit) {
        if (app)
            app->QuitFromUser();
        else
            RequestQuit(0);
    }
}

QuitMenuItem::QuitMenuItem(const Text& name, const Text& caption, const Text& shortcut)
    : MenuItem(name, caption, shortcut) {
    Role = Standard::Quit;
}

} // namespace fw
