#pragma once
// Changes prepared ahead and then carried out together: each change is prepared so that
// carrying it out cannot fail (everything it needs is allocated while it is prepared), so a
// failure while preparing leaves every target as it was, and once all are prepared they
// are carried out whole. The grid's resize is made of these.
#include <memory>
#include <utility>
#include <vector>

namespace grid {

class PreparedChanges {
  public:
    // A change of the target, prepared by target.PrepareResize(...): carried out by
    // target.CommitResize(prepared).
    template <class Target, class Prepared> void AddResize(Target& target, Prepared prepared) {
        changes_.push_back(std::make_unique<Resize<Target, Prepared>>(target, std::move(prepared)));
    }
    // A change that cannot fail (it allocates nothing), carried out in its turn.
    template <class F> void Add(F change) {
        changes_.push_back(std::make_unique<Action<F>>(std::move(change)));
    }
    void CarryOut() noexcept {
        for (auto& change : changes_)
            change->CarryOut();
    }

  private:
    struct Change {
        virtual ~Change() = default;
        virtual void CarryOut() noexcept = 0;
    };
    template <class Target, class Prepared> struct Resize : Change {
        Resize(Target& t, Prepared p) : target(t), prepared(std::move(p)) {}
        void CarryOut() noexcept override { target.CommitResize(prepared); }
        Target& target;
        Prepared prepared;
    };
    template <class F> struct Action : Change {
        explicit Action(F f) : change(std::move(f)) {}
        void CarryOut() noexcept override { change(); }
        F change;
    };
    std::vector<std::unique_ptr<Change>> changes_;
};

} // namespace grid
