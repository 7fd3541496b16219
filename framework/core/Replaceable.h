#pragma once
// A service with a built-in implementation that a program or a test can replace for a while,
// for example the presenter of modal windows or the reporter of a library's errors. The service's
// interface derives from Replaceable<Interface> and defines `static Interface& BuiltIn()`.
namespace fw {

template <class Interface> class Replaceable {
  public:
    // Installs a replacement (null: the built-in one again); returns the previous one.
    static Interface* Set(Interface* replacement) {
        Interface* previous = &Current();
        Slot() = replacement;
        return previous;
    }
    static Interface& Current() {
        Interface* replacement = Slot();
        return replacement ? *replacement : Interface::BuiltIn();
    }

  private:
    static Interface*& Slot() {
        static Interface* replacement = nullptr;
        return replacement;
    }
};

} // namespace fw
