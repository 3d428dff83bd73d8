// Memory whatever is typed: a 50 MB number at a = , then one that never
// ends (200 MB of 0.000... on one line), each followed by a whole cycle
// that must still solve. Reports the peak memory of each run and of a
// plain session, and fails when the long input costs more than a small
// constant over the plain one or the dialogue does not go on after it.

#include "child.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The most a long input may add to the peak of a plain session.
constexpr long allowed_kib = 1024;

struct run_stats {
    long peak_kib = -1;
    bool solved = false;
};

// Runs the program with head, then `bytes` of the repeated filler, then
// tail typed in; its output is searched for the result line. A run that
// hangs is ended by the runner's timeout and counts as not solved.
run_stats run(const std::string& head, const std::string& filler, std::size_t bytes, const std::string& tail)
{
    std::string typed = head;
    typed.reserve(head.size() + bytes + tail.size());
    while (typed.size() < head.size() + bytes)
        typed += filler;
    typed.resize(head.size() + bytes);
    typed += tail;
    // The child is forked from this process: the pages of the typed text
    // must not go with it, or they would count in its peak memory.
    auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto from = (reinterpret_cast<std::uintptr_t>(typed.data()) + page - 1) / page * page;
    auto to = (reinterpret_cast<std::uintptr_t>(typed.data()) + typed.size()) / page * page;
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTFORK);
    outcome o = run_piped(typed, {"LC_ALL=C.UTF-8"}, 300000);
    return {o.peak_kib, o.status == 0 && o.out.find("N = 7") != std::string::npos};
}

} // namespace

int main()
{
    const std::string cycle = "1\n0\n1\n0.01\n4\n";
    run_stats plain = run(cycle, "", 0, "");
    // 50 MB of digits: one number far too long, dropped with its line
    // (then a, b, the accuracy and the end are typed as usual)
    const std::string rest = "\n0\n1\n0.01\n4\n";
    run_stats digits = run("1\n", "1234567890", 50u << 20, rest);
    // a number that never ends, as far as anyone waits: 200 MB on one line
    run_stats endless = run("1\n0.", "0", 200u << 20, rest);
    std::cout << "peak memory, plain session        " << plain.peak_kib << " KiB\n"
              << "peak memory, 50 MB number at a    " << digits.peak_kib << " KiB\n"
              << "peak memory, 200 MB of 0.000...   " << endless.peak_kib << " KiB\n";
    bool ok = plain.solved && digits.solved && endless.solved && digits.peak_kib - plain.peak_kib <= allowed_kib &&
              endless.peak_kib - plain.peak_kib <= allowed_kib;
    if (!digits.solved || !endless.solved)
        std::cout << "the dialogue did not go on after the long input\n";
    std::cout << (ok ? "within " : "over ") << allowed_kib << " KiB of the plain session\n";
    return ok ? 0 : 1;
}
