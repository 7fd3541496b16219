/*
 * Collects paired timings. Seconds times a callable on the steady clock, and InTurn swaps which
 * side runs first from round to round. Pair keeps its subject, reference and ratio series in step,
 * so entry k of each belongs to the same round. A Series gives its median, minimum and maximum,
 * each 0 when empty. Print turns these into one line in milliseconds. Resident sizes are read from
 * /proc/self files.
 */
#include "bench/common/PairedRuns.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace pairedruns {

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Series::Median() const {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // With an even count the two middle values are averaged: {1, 3, 4, 9} gives (3 + 4) / 2 = 3.5.
    return n == 0 ? 0 : (n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2);
}

double Series::Min() const {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Series::Max() const {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void Pair::Add(double subjectSeconds, double referenceSeconds) {
    subject.values.push_back(subjectSeconds);
    reference.values.push_back(referenceSeconds);
    // The ratio is 0 when the reference time is not positive, and a value is still pushed, so the
    // three series keep the same length.
    ratio.values.push_back(referenceSeconds > 0 ? subjectSeconds / referenceSeconds : 0);
}

std::pair<double, double> InTurn(int round, const std::function<double()>& subject,
                                 const std::function<double()>& reference) {
    if (round % 2 == 0) {
        const double s = subject();
        return {s, reference()};
    }
    // Here the reference runs first, but the result is still returned as {subject, reference}.
    const double r = reference();
    return {subject(), r};
}

void Pair::AddInTurn(int round, const std::function<double()>& subject,
                     const std::function<double()>& reference) {
    const auto [s, r] = InTurn(round, subject, reference);
    Add(s, r);
}

void Print(const std::string& name, const std::string& referenceName, const Pair& pair, double target) {
    auto ms = [](double s) { return s * 1000.0; };
    std::printf("%s: %.1f ms (%.1f-%.1f) vs %s %.1f ms (%.1f-%.1f); ratio %.2f (%.2f-%.2f), target <= %g, "
                "%zu rounds\n",
                name.c_str(), ms(pair.subject.Median()), ms(pair.subject.Min()), ms(pair.subject.Max()),
                referenceName.c_str(), ms(pair.reference.Median()), ms(pair.reference.Min()),
                ms(pair.reference.Max()), pair.ratio.Median(), pair.ratio.Min(), pair.ratio.Max(), target,
                pair.ratio.values.size());
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // The second field of statm is the count of resident pages: 5000 pages of 4096 bytes give
    // 20,480,000 bytes.
    return resident * sysconf(_SC_PAGESIZE);
}

long ResetPeakResident() {
    // Writing 5 to clear_refs resets the kernel's VmHWM peak to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
    return ResidentBytes();
}

long PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) * 1024;
    return ResidentBytes();
}

} // namespace pairedruns
