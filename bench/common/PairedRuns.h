#pragma once
// Paired timing for the benchmarks: a subject and its reference measured in turn, round
// after round (the order swapping every round), reported as medians with their ranges and
// the per-round ratio.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pairedruns {

double Seconds(const std::function<void()>& work);

struct Series {
    std::vector<double> values;
    double Median() const;
    double Min() const;
    double Max() const;
};

// Runs both sides of one round, each giving its own time in seconds: the subject first in
// even rounds, the reference first in odd ones. Returns {subject, reference}.
std::pair<double, double> InTurn(int round, const std::function<double()>& subject,
                                 const std::function<double()>& reference);

struct Pair {
    Series subject, reference, ratio;
    void Add(double subjectSeconds, double referenceSeconds);
    // Runs one round through InTurn and adds the pair.
    void AddInTurn(int round, const std::function<double()>& subject,
                   const std::function<double()>& reference);
};

// "name: subject 0.12 s (0.11-0.14), reference ... ratio 1.10 (1.02-1.21), target <= 2"
void Print(const std::string& name, const std::string& referenceName, const Pair& pair, double target);

// The process's resident size in bytes.
long ResidentBytes();
// Starts a new peak of the resident size and returns the resident size now; the peak
// reached from here on is PeakResidentBytes().
long ResetPeakResident();
long PeakResidentBytes();

} // namespace pairedruns
