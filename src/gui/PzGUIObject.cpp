/*
 * Enforces the tree's ownership order. Attach links a node to its parent before Initialize runs.
 * Free tears down the children first, then calls Finalize, then detaches the node and deletes it.
 * releasedByParent_ stops a child freed by FreeChildren from removing itself from a list that has
 * already been emptied.
 */
#include "gui/PzGUIObject.h"

#include <algorithm>

namespace gui {

void TPzGUIDeleter::operator()(TPzGUIObject* object) const
{
    if (object)
        object->Free();
}

TPzGUIObject::~TPzGUIObject() = default;

void TPzGUIObject::Attach(TPzGUIObject* parent)
{
    parent_ = parent;
    if (parent_)
        parent_->AddChild(this);
    Initialize();
}

void TPzGUIObject::Free()
{
    FreeChildren();
    Finalize();
    if (parent_ && !releasedByParent_)
        parent_->RemoveChild(this);
    delete this;
}

int TPzGUIObject::AddChild(TPzGUIObject* child)
{
    const int known = IndexOfChild(child);
    // Adding a child twice returns its present index and does not call ChildAdded again.
    if (known >= 0)
        return known;
    children_.push_back(child);
    const int index = ChildCount() - 1;
    ChildAdded(index, child);
    return index;
}

void TPzGUIObject::RemoveChild(TPzGUIObject* child)
{
    const int index = IndexOfChild(child);
    if (index < 0)
        return;
    children_.erase(children_.begin() + index);
    ChildRemoved(index, child);
}

int TPzGUIObject::IndexOfChild(const TPzGUIObject* child) const
{
    const auto at = std::find(children_.begin(), children_.end(), child);
    return at == children_.end() ? -1 : static_cast<int>(at - children_.begin());
}

TPzGUIObject* TPzGUIObject::GetChild(int index) const
{
    return index >= 0 && index < ChildCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

void TPzGUIObject::FreeChildren()
{
    // The list is taken out before freeing, so ChildRemoved is never called for these children.
    std::vector<TPzGUIObject*> children = std::move(children_);
    children_.clear();
    for (TPzGUIObject* child : children) {
        child->releasedByParent_ = true;
        child->Free();
    }
}

void TPzGUIObject::MoveChildToFront(int index)
{
    if (index <= 0 || index >= ChildCount())
        return;
    // Rotates the child to index 0: [A,B,C] with index 2 becomes [C,A,B].
    std::rotate(children_.begin(), children_.begin() + index, children_.begin() + index + 1);
}

void TPzGUIObject::MoveChildToBack(int index)
{
    if (index < 0 || index >= ChildCount() - 1)
        return;
    // Rotates the child to the end: [A,B,C] with index 0 becomes [B,C,A].
    std::rotate(children_.begin() + index, children_.begin() + index + 1, children_.end());
}

} // namespace gui
