// What a screen reader hears of a control: its name (its caption, the label that names it,
// or the name its program gives it), and its description (what it does, or nothing). The
// control's own identifier goes to the accessible id, which tools and tests read and screen
// readers do not.
#include "framework/core/CaptionLabel.h"
#include "framework/gtk/GtkBackend.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace fw::gtkb {
namespace {

// The accessible objects that carry the control's name: the widget that takes its focus.
std::vector<AtkObject*> NamedObjects(NativeControl& nc) {
    std::vector<AtkObject*> objects;
    if (AtkObject* acc = gtk_widget_get_accessible(nc.inner)) objects.push_back(acc);
    return objects;
}

// An editable combo box is two accessible objects, the box and the entry inside it that takes
// the focus. A screen reader arriving at the entry says the box around it too, so only the
// entry carries the name: the box has an empty name of its own (the toolkit would otherwise name
// it after its current choice) and no label (a reader names a box labelled by its entry after
// the entry's text, the choice again).
void LeaveBoxUnnamed(NativeControl& nc) {
    if (nc.outer == nc.inner || !GTK_IS_COMBO_BOX(nc.outer)) return;
    if (AtkObject* box = gtk_widget_get_accessible(nc.outer)) atk_object_set_name(box, "");
}

void SetNameIfChanged(AtkObject* acc, const std::string& name) {
    // Set only when it changes: a screen reader hears of every change.
    const char* now = atk_object_get_name(acc);
    if (!now || name != now) atk_object_set_name(acc, name.c_str());
}

} // namespace

void RenameByProgram(RectControl& c) {
    NativeControl* nc = NC(c);
    if (!nc || c.AccessibleName.IsEmpty()) return;
    for (AtkObject* acc : NamedObjects(*nc))
        SetNameIfChanged(acc, c.AccessibleName.ToUTF8());
}

void DescribeControl(GtkWidget* widget, RectControl& c) {
    gtk_widget_set_name(widget, c.Name().ToUTF8().c_str());
    AtkObject* acc = gtk_widget_get_accessible(widget);
    if (!acc) return;
    atk_object_set_accessible_id(acc, c.Name().ToUTF8().c_str());
    if (!c.HelpTag.IsEmpty()) atk_object_set_description(acc, c.HelpTag.ToUTF8().c_str());
    if (NativeControl* nc = NC(c)) LeaveBoxUnnamed(*nc);
    RenameByProgram(c);
}

namespace {

// Drops the relations with the label that named the control before.
void Unrelate(NativeControl& nc) {
    std::shared_ptr<Control> old = nc.namingLabel.lock();
    nc.namingLabel.reset();
    RectControl* label = old ? old->AsRect() : nullptr;
    NativeControl* ln = label ? NC(*label) : nullptr;
    AtkObject* labelAcc = ln ? gtk_widget_get_accessible(ln->inner) : nullptr;
    if (!labelAcc) return;
    for (AtkObject* acc : NamedObjects(nc)) {
        atk_object_remove_relationship(acc, ATK_RELATION_LABELLED_BY, labelAcc);
        atk_object_remove_relationship(labelAcc, ATK_RELATION_LABEL_FOR, acc);
    }
}

// The control takes its name from the label that names it now (`names`, the window's whole
// layout), and the two are related both ways (labelled by, label for). When no label names it
// any more (emptied, hidden, moved away, another control come between), the old name and
// relations go, so that nothing stale is read out.
void NameByLabel(RectControl& c, const std::unordered_map<const RectControl*, Label*>& names) {
    NativeControl* nc = NC(c);
    if (!nc || !c.NamedByLabel()) return;
    const std::vector<AtkObject*> objects = NamedObjects(*nc);
    if (objects.empty()) return;
    const auto found = names.find(&c);
    Label* label = found == names.end() ? nullptr : found->second;
    NativeControl* ln = label ? NC(*label) : nullptr;
    AtkObject* labelAcc = ln && GTK_IS_LABEL(ln->inner) ? gtk_widget_get_accessible(ln->inner) : nullptr;
    if (!labelAcc) label = nullptr;
    if (nc->namingLabel.lock().get() != label) Unrelate(*nc);
    if (!label) {
        if (nc->namedByLabel)
            for (AtkObject* acc : objects)
                SetNameIfChanged(acc, c.AccessibleName.ToUTF8());
        nc->namedByLabel = false;
        return;
    }
    nc->namingLabel = label->weak_from_this();
    nc->namedByLabel = true;
    for (AtkObject* acc : objects) {
        SetNameIfChanged(acc, label->GetText().Trim().ToUTF8());
        // Each call adds a target only once.
        atk_object_add_relationship(acc, ATK_RELATION_LABELLED_BY, labelAcc);
        atk_object_add_relationship(labelAcc, ATK_RELATION_LABEL_FOR, acc);
    }
}

} // namespace

void NameByLabels(Window& w) {
    const auto names = CaptionLabels(w);
    for (const auto& control : w.Controls())
        if (RectControl* c = control->AsRect()) NameByLabel(*c, names);
}

void RenameAfterChange(RectControl& c, RectControl::Prop p) {
    Window* w = c.ParentWindow();
    if (!w) return;
    // Which label names which control depends on where every control stands, which are shown,
    // the labels' texts and the names programs give: any of these renames the whole window.
    using P = RectControl::Prop;
    const bool label = dynamic_cast<Label*>(&c) != nullptr;
    if (p == P::Geometry || p == P::Visible || p == P::AccessibleName || (label && p == P::Content))
        NameByLabels(*w);
}

} // namespace fw::gtkb
