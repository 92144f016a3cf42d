// Reference-counted objects and the handle that owns them.
//
// Every scene object (nodes, actions, textures, program states, level records) derives from
// Object and lives as long as some Handle points at it. Game code never calls delete and never
// counts references by hand: a factory returns a Handle (or a null one when set-up failed), a
// parent keeps its children through Handles, and a Handle taken for the duration of a call keeps an
// object alive while a handler removes it from the scene.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

namespace eng {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Number of handles that point at this object.
    int useCount() const { return refs_; }

private:
    template <class T> friend class Handle;
    void addRef() { ++refs_; }
    void dropRef() {
        assert(refs_ > 0 && "released an object that no handle owns");
        if (--refs_ == 0) delete this;
    }
    int refs_ = 0;
};

// Intrusive shared pointer. Converts implicitly from a Handle of a derived class.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // Takes shared ownership of a raw object (which may already be owned elsewhere).
    explicit Handle(T* p) : p_(p) { if (p_) p_->addRef(); }
    Handle(const Handle& o) : p_(o.p_) { if (p_) p_->addRef(); }
    Handle(Handle&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    Handle(const Handle<U>& o) : p_(o.get()) { if (p_) p_->addRef(); }
    ~Handle() { if (p_) p_->dropRef(); }

    Handle& operator=(Handle o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { assert(p_ && "dereferenced a null Handle"); return p_; }
    T& operator*() const { assert(p_ && "dereferenced a null Handle"); return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { Handle().swap(*this); }
    void swap(Handle& o) noexcept { std::swap(p_, o.p_); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.p_ == b.p_; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.p_ == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.p_ == b; }

private:
    T* p_ = nullptr;
};

// Creates an object and hands it out in a Handle.
template <class T, class... Args>
Handle<T> makeObject(Args&&... args) {
    return Handle<T>(new T(std::forward<Args>(args)...));
}

// The factory pattern of every scene class: construct, run the set-up hook `init()`, and yield a
// null handle when set-up fails (the object is then destroyed with the handle).
template <class T, class... Args>
Handle<T> createObject(Args&&... args) {
    Handle<T> h = makeObject<T>(std::forward<Args>(args)...);
    if (!h->init()) return nullptr;
    return h;
}

template <class T, class U>
Handle<T> handleCast(const Handle<U>& h) {
    return Handle<T>(dynamic_cast<T*>(h.get()));
}

}  // namespace eng
