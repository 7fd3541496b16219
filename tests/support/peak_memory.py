"""A process's peak resident memory so far, as Linux keeps it."""


def high_water_kib(pid):
    """The process's VmHWM in KiB; 0 once it has ended or when it cannot be read."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0
