#pragma once
// A service with a built-in implementation that a program or a test can replace for a while,
// for example the presenter of modal windows or the reporter of a library's errors.
namespace fw {

template <class Interface> class Replaceable {
  public:
    explicit constexpr Replaceable(Interface& builtIn) : builtIn_(&builtIn), current_(&builtIn) {}
    Replaceable(const Replaceable&) = delete;
    Replaceable& operator=(const Replaceable&) = delete;

    // Installs a replacement (null: the built-in one again); returns the previous one.
    Interface* Set(Interface* replacement) {
        Interface* previous = current_;
        current_ = replacement ? replacement : builtIn_;
        return previous;
    }
    Interface& Current() const { return *current_; }

  private:
    Interface* builtIn_;
    Interface* current_;
};

} // namespace fw
