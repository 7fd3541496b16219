// XML library benchmarks, with pugixml as the reference measured in the same run:
//   parse   a 10 MB document shaped like the tools' options file (throughput, ratio to pugixml),
//           cold (the first parse of a fresh child process, whose memory the parse must fault
//           in) and warm (median of repeated parses with the allocator keeping freed memory)
//   write   the same tree to text (MB/s)
//   options a 200-record options file built, written, released and read back (ms)
#include "framework/core/MessageBox.h"
#include "xml/ZuXML.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Median of the runs, in seconds.
double Measure(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The first run of the work in a fresh child process (median over several children).
double Cold(int children, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < children; ++i) {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        const pid_t pid = fork();
        if (pid == 0) {
            const double t = Measure(1, work);
            if (write(fds[1], &t, sizeof t) != sizeof t) _exit(1);
            _exit(0);
        }
        double t = 0;
        if (read(fds[0], &t, sizeof t) != sizeof t) std::abort();
        waitpid(pid, nullptr, 0);
        close(fds[0]);
        close(fds[1]);
        times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void AddRecord(const ZuXMLPtr& records, int n) {
    ZuXMLPtr rec = records->CreateChildNode(0, 1);
    rec->SetAttribute("Name", "Record");
    rec->SetAttribute("RecordName", fw::Text("Project " + std::to_string(n)));
    const std::string base = "/home/developer/projects/project-" + std::to_string(n);
    rec->AddStr("Source", fw::Text(base + "/source"));
    rec->AddStr("Application", fw::Text(base + "/build/Application " + std::to_string(n)));
    rec->AddStr("Output", fw::Text(base + "/output & releases"));
    rec->AddStr("RunFolder", n % 4 ? fw::Text(".12345" + std::to_string(n % 10)) : fw::Text());
}

// An options document with the given number of records.
std::shared_ptr<ZuXML> OptionsDocument(int records) {
    auto root = std::make_shared<ZuXML>();
    root->Init();
    ZuXMLPtr top = root->CreateChildNode(0, 1);
    top->SetAttribute("Name", "Sarnfold");
    top->AddInt("DesktopDropRecord", 1);
    ZuXMLPtr list = top->CreateChildNode(0, 1);
    list->SetAttribute("Name", "Records");
    for (int n = 1; n <= records; ++n)
        AddRecord(list, n);
    return root;
}

std::shared_ptr<ZuXML> DocumentOfSize(size_t bytes, std::string& text) {
    int records = 1000;
    for (;;) {
        auto doc = OptionsDocument(records);
        text = doc->WriteToString().Bytes();
        if (text.size() >= bytes) return doc;
        records = static_cast<int>(records * (static_cast<double>(bytes) / text.size()) * 1.01) + 1;
    }
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

} // namespace

int main() {
    fw::RecordingPresenter quiet;
    constexpr size_t kTarget = 10u << 20;
    const double mb = 1024.0 * 1024.0;
    std::string text;
    auto doc = DocumentOfSize(kTarget, text);
    std::printf("document: %.1f MB, %lld records\n", text.size() / mb,
                static_cast<long long>(doc->ChildAt(1)->ChildAt(2)->ChildCount()));

    const int runs = 7;
    auto parseOurs = [&] {
        ZuXML root;
        root.Init();
        if (!root.ReadFromString(fw::Text::FromBytes(text))) std::abort();
    };
    auto parsePugi = [&] {
        pugi::xml_document d;
        if (!d.load_buffer(text.data(), text.size())) std::abort();
    };
    auto report = [&](const char* how, double ours, double pugi) {
        std::printf(
            "parse %s: suitexml %.0f MB/s (%.1f ms), pugixml %.0f MB/s (%.1f ms), ratio %.2f of pugixml\n",
            how, text.size() / mb / ours, ours * 1e3, text.size() / mb / pugi, pugi * 1e3, pugi / ours);
    };
    report("cold", Cold(5, parseOurs), Cold(5, parsePugi));
    // Warm: freed memory stays with the allocator, so repeated runs measure the parsers and not
    // the kernel handing out fresh pages (the same for both libraries).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    report("warm", Measure(runs, parseOurs), Measure(runs, parsePugi));

    size_t written = 0;
    const double write = Measure(runs, [&] { written = doc->WriteToString().LenB(); });
    pugi::xml_document pdoc;
    pdoc.load_buffer(text.data(), text.size());
    const double pugiWrite = Measure(runs, [&] {
        StringWriter w;
        pdoc.save(w);
        written = std::max(written, size_t{0});
    });
    std::printf("write:   suitexml %.0f MB/s (%.1f ms), pugixml %.0f MB/s (%.1f ms)\n", written / mb / write,
                write * 1e3, text.size() / mb / pugiWrite, pugiWrite * 1e3);

    const std::string folder = (std::filesystem::temp_directory_path() / "bench-xml-options").string();
    std::filesystem::create_directories(folder);
    fw::FolderItemPtr file = fw::FolderItem::FromPath(fw::Text(folder + "/Sarnfold.ini"));
    const double options = Measure(51, [&] {
        auto options = OptionsDocument(200);
        if (!options->WriteToFile(file, "text", "Linux")) std::abort();
        options->FreeNodes();
        ZuXML back;
        back.Init();
        fw::Text found;
        if (!back.ReadFromFile(file, found)) std::abort();
    });
    std::printf("options: 200 records (%lld bytes) built, written, read back in %.2f ms\n",
                static_cast<long long>(file->Length()), options * 1e3);
    std::filesystem::remove_all(folder);
    return 0;
}
