#pragma once

#include "rtl/PzPersistentList.h"

#include <memory>
#include <string>
#include <vector>

namespace gui {

class TPzGUIObject;

// Frees a node the way the tree expects: children first, then Finalize, then the parent lets go.
struct TPzGUIDeleter {
    void operator()(TPzGUIObject* object) const;
};

template <typename T>
using TPzGUIPtr = std::unique_ptr<T, TPzGUIDeleter>;

// A node of the drawn tree: a parent and an ordered list of owned children. Index 0 is the
// topmost child (painted last, hit first). Nodes are made with Create, which runs Initialize
// once the node is complete, and are freed by their parent or through TPzGUIPtr.
class TPzGUIObject : public rtl::TPzPersistent {
public:
    // A new node owned by parent (added at the bottom of the stacking order).
    template <typename T>
    static T& Create(TPzGUIObject& parent)
    {
        T* node = new T();
        node->Attach(&parent);
        return *node;
    }
    // A new node without parent.
    template <typename T>
    static TPzGUIPtr<T> CreateRoot()
    {
        TPzGUIPtr<T> node(new T());
        node->Attach(nullptr);
        return node;
    }

    TPzGUIObject(const TPzGUIObject&) = delete;
    TPzGUIObject& operator=(const TPzGUIObject&) = delete;

    TPzGUIObject* Parent() const { return parent_; }
    std::string Name;

    int AddChild(TPzGUIObject* child);
    void RemoveChild(TPzGUIObject* child);
    int IndexOfChild(const TPzGUIObject* child) const;
    // The child at index, or none for an index out of range.
    TPzGUIObject* GetChild(int index) const;
    int ChildCount() const { return static_cast<int>(children_.size()); }
    void FreeChildren();

    // Frees this node and its subtree and detaches it from its parent.
    void Free();

    // Virtual operations, in slot order.
    virtual void ChildAdded(int index, TPzGUIObject* child) {}
    virtual void ChildRemoved(int index, TPzGUIObject* child) {}
    virtual void MoveChildToFront(int index);
    virtual void MoveChildToBack(int index);
    virtual void Initialize() {}
    virtual void Finalize() {}

protected:
    TPzGUIObject() = default;
    ~TPzGUIObject() override;

private:
    void Attach(TPzGUIObject* parent);

    TPzGUIObject* parent_ = nullptr;
    std::vector<TPzGUIObject*> children_; // owned
    bool releasedByParent_ = false;
};

} // namespace gui
