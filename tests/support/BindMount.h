#pragma once
// A folder bind-mounted at another folder's place while the object lives (root only; where a
// mount is not permitted, Mounted() is false and the test skips saying so). Declare it after
// the folders' owner, so that it is unmounted first.
#include <string>
#include <sys/mount.h>

class BindMount {
  public:
    BindMount(const std::string& folder, const std::string& at) : at_(at) {
        mounted_ = mount(folder.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount() {
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;
    bool Mounted() const { return mounted_; }

  private:
    std::string at_;
    bool mounted_ = false;
};
