#pragma once
// The one object of a class that a program makes on first use: its main window, its menu bar,
// its message window. Every accessor of that kind goes through here.
#include <memory>
#include <utility>

namespace fw {

template <class T> class SharedInstance {
  public:
    // The object; the first call makes it with make().
    template <class Make> static std::shared_ptr<T> Get(Make&& make) {
        auto& slot = Slot();
        if (!slot) slot = std::forward<Make>(make)();
        return slot;
    }
    static std::shared_ptr<T> Get() {
        return Get([] { return std::make_shared<T>(); });
    }
    // A window: made, put in place and then built, so that whatever building asks for the
    // object finds this one.
    static std::shared_ptr<T> GetBuilt() {
        auto& slot = Slot();
        if (!slot) {
            slot = std::make_shared<T>();
            slot->Build();
        }
        return slot;
    }
    // The object when it has been made, else null.
    static std::shared_ptr<T> IfMade() { return Slot(); }
    // Lets go of the object; the next Get makes a new one.
    static void Reset() { Slot().reset(); }

  private:
    static std::shared_ptr<T>& Slot() {
        static std::shared_ptr<T> slot;
        return slot;
    }
};

} // namespace fw
