// XML library benchmarks, with pugixml as the reference measured in the same run on the same
// 10 MB document shaped like the tools' options file. Every figure is the median of several runs.
//   parse warm  the document parsed from memory again and again, freed memory kept by the
//               allocator (throughput, ratio to pugixml)
//   parse cold  a fresh process that reads the document file and parses it, as a tool reads its
//               options file (ours: ReadFromFile; pugixml: load_file)
//   write       the tree built by code written to text (pugixml's built through its own calls,
//               to the same elements, attributes and values), and the tree as read from the
//               document (against pugixml's parsed tree); both libraries write to memory
//   memory      bytes the parsed document takes per element (document bytes included), and the
//               peak memory of the cold process
//   options     a 200-record options file built, written, released and read back (ms)
//
// Run without arguments. "--cold ours|pugixml <file>" is the fresh process's own part.
#include "xml/RecordingXmlReporter.h"
#include "xml/ZuXML.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kMiB = 1024.0 * 1024.0;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Median of the runs, in seconds.
double Measure(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(Seconds(work));
    return Median(times);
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

// The same options document built through pugixml's own calls: a value with "&" is a CDATA
// section, as ours stores it.
void AddPugiValue(pugi::xml_node parent, const char* name, const std::string& value) {
    pugi::xml_node child = parent.append_child(name);
    if (value.empty()) return;
    const auto kind = value.find_first_of("<&") == std::string::npos ? pugi::node_pcdata : pugi::node_cdata;
    child.append_child(kind).set_value(value.c_str());
}

void PugiOptionsDocument(pugi::xml_document& doc, int records) {
    pugi::xml_node top = doc.append_child("Sarnfold");
    AddPugiValue(top, "DesktopDropRecord", "1");
    pugi::xml_node list = top.append_child("Records");
    for (int n = 1; n <= records; ++n) {
        pugi::xml_node rec = list.append_child("Record");
        rec.append_attribute("RecordName").set_value(("Project " + std::to_string(n)).c_str());
        const std::string base = "/home/developer/projects/project-" + std::to_string(n);
        AddPugiValue(rec, "Source", base + "/source");
        AddPugiValue(rec, "Application", base + "/build/Application " + std::to_string(n));
        AddPugiValue(rec, "Output", base + "/output & releases");
        AddPugiValue(rec, "RunFolder", n % 4 ? ".12345" + std::to_string(n % 10) : std::string());
    }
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

size_t AllocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The process's peak resident memory (VmHWM: unlike the resource usage's maximum, it starts
// afresh with the new program).
size_t PeakKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    size_t kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %zu kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// The fresh process: reads and parses the file, then prints the seconds it took and its peak
// memory in KiB.
int ColdChild(const std::string& library, const std::string& path) {
    RecordingXmlReporter quiet;
    ZuXML root;
    pugi::xml_document doc;
    bool ok = false;
    const double seconds = Seconds([&] {
        if (library == "pugixml") {
            ok = static_cast<bool>(doc.load_file(path.c_str()));
        } else {
            root.Init();
            fw::Text found;
            ok = root.ReadFromFile(fw::FolderItem::FromPath(fw::Text(path)), found);
        }
    });
    if (!ok) return 1;
    std::printf("%.9f %zu\n", seconds, PeakKiB());
    return 0;
}

struct ColdRun {
    double seconds = 0;
    double peakMiB = 0;
};

ColdRun RunColdChild(const std::string& self, const std::string& library, const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(self.c_str(), self.c_str(), "--cold", library.c_str(), path.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char reply[128] = {};
    const ssize_t got = read(fds[0], reply, sizeof reply - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ColdRun run;
    size_t peakKiB = 0;
    if (got <= 0 || status != 0 || std::sscanf(reply, "%lf %zu", &run.seconds, &peakKiB) != 2) std::abort();
    run.peakMiB = peakKiB / 1024.0;
    return run;
}

// Medians over fresh processes, the two libraries taking turns.
void Cold(const std::string& self, const std::string& path, int children, ColdRun& ours, ColdRun& pugi) {
    std::vector<double> oursTimes, pugiTimes, oursPeaks, pugiPeaks;
    for (int i = 0; i < children; ++i) {
        const ColdRun a = RunColdChild(self, "suitexml", path);
        const ColdRun b = RunColdChild(self, "pugixml", path);
        oursTimes.push_back(a.seconds);
        oursPeaks.push_back(a.peakMiB);
        pugiTimes.push_back(b.seconds);
        pugiPeaks.push_back(b.peakMiB);
    }
    ours = {Median(oursTimes), Median(oursPeaks)};
    pugi = {Median(pugiTimes), Median(pugiPeaks)};
}

size_t CountElements(const pugi::xml_node& node) {
    size_t count = 0;
    for (pugi::xml_node child : node.children())
        count += (child.type() == pugi::node_element ? 1 : 0) + CountElements(child);
    return count;
}

size_t CountNodes(const pugi::xml_node& node) {
    size_t count = 0;
    for (pugi::xml_node child : node.children())
        count += 1 + CountNodes(child);
    return count;
}

// Bytes the parse of the text leaves allocated, the copy of the text it parses included.
size_t ParsedBytes(const std::string& text, bool pugixml) {
    const size_t before = AllocatedBytes();
    size_t after = 0;
    if (pugixml) {
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        after = AllocatedBytes();
    } else {
        ZuXML root;
        root.Init();
        root.ReadFromString(fw::Text::FromBytes(text));
        after = AllocatedBytes();
    }
    return after - before;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--cold") == 0) return ColdChild(argv[2], argv[3]);

    RecordingXmlReporter quiet;
    constexpr size_t kTarget = 10u << 20;
    std::string text;
    auto doc = DocumentOfSize(kTarget, text);
    std::printf("document: %.1f MB, %lld records\n", text.size() / kMiB,
                static_cast<long long>(doc->ChildAt(1)->ChildAt(2)->ChildCount()));

    const std::string folder = (std::filesystem::temp_directory_path() / "bench-xml").string();
    std::filesystem::create_directories(folder);
    const std::string documentPath = folder + "/Document.xml";
    fw::FolderItemPtr documentFile = fw::FolderItem::FromPath(fw::Text(documentPath));
    if (!doc->WriteToFile(documentFile, "text", "Macintosh")) std::abort();

    auto ratioLine = [&](const char* what, double ours, double pugi, size_t bytes) {
        std::printf(
            "%-10s suitexml %6.0f MB/s (%6.2f ms), pugixml %6.0f MB/s (%6.2f ms), ratio %.2f of pugixml\n",
            what, bytes / kMiB / ours, ours * 1e3, bytes / kMiB / pugi, pugi * 1e3, pugi / ours);
    };

    ColdRun oursCold, pugiCold;
    Cold(std::filesystem::read_symlink("/proc/self/exe").string(), documentPath, 9, oursCold, pugiCold);

    // Warm: freed memory stays with the allocator, so repeated runs measure the parsers and not
    // the kernel handing out fresh pages (the same for both libraries).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    const int runs = 15;
    const double oursWarm = Measure(runs, [&] {
        ZuXML root;
        root.Init();
        if (!root.ReadFromString(fw::Text::FromBytes(text))) std::abort();
    });
    const double pugiWarm = Measure(runs, [&] {
        pugi::xml_document d;
        if (!d.load_buffer(text.data(), text.size())) std::abort();
    });

    const int records = static_cast<int>(doc->ChildAt(1)->ChildAt(2)->ChildCount());
    pugi::xml_document built;
    PugiOptionsDocument(built, records);
    pugi::xml_document pdoc;
    pdoc.load_buffer(text.data(), text.size());
    auto pugiWriteOf = [&](const pugi::xml_document& from, size_t& bytes) {
        return Measure(runs, [&] {
            StringWriter w;
            from.save(w);
            bytes = w.out.size();
        });
    };

    // The two libraries take turns, so that a change in the machine's load touches both.
    size_t written = 0, pugiWritten = 0;
    std::vector<double> oursWrites, pugiWrites;
    for (int round = 0; round < 3; ++round) {
        oursWrites.push_back(Measure(runs, [&] { written = doc->WriteToString().LenB(); }));
        pugiWrites.push_back(pugiWriteOf(built, pugiWritten));
    }
    const double oursWrite = Median(oursWrites), pugiWrite = Median(pugiWrites);
    size_t pugiParsedWritten = 0;
    const double pugiParsedWrite = pugiWriteOf(pdoc, pugiParsedWritten);

    // The same document as read from its text (ours written from its records), against pugixml's
    // parsed document.
    ZuXML parsed;
    parsed.Init();
    parsed.ReadFromString(fw::Text::FromBytes(text));
    size_t parsedWritten = 0;
    const double oursParsedWrite = Measure(runs, [&] { parsedWritten = parsed.WriteToString().LenB(); });

    ratioLine("parse warm", oursWarm, pugiWarm, text.size());
    ratioLine("parse cold", oursCold.seconds, pugiCold.seconds, text.size());
    auto writeLine = [&](const char* what, double ours, size_t oursBytes, double pugi, size_t pugiBytes) {
        std::printf(
            "%-10s suitexml %6.0f MB/s (%6.2f ms), pugixml %6.0f MB/s (%6.2f ms), ratio %.2f of pugixml\n",
            what, oursBytes / kMiB / ours, ours * 1e3, pugiBytes / kMiB / pugi, pugi * 1e3,
            (oursBytes / ours) / (pugiBytes / pugi));
    };
    writeLine("write", oursWrite, written, pugiWrite, pugiWritten);
    writeLine("write read", oursParsedWrite, parsedWritten, pugiParsedWrite, pugiParsedWritten);

    const size_t elements = CountElements(pdoc);
    const size_t oursBytes = ParsedBytes(text, false), pugiBytes = ParsedBytes(text, true);
    std::printf(
        "memory     %zu elements (pugixml: %zu nodes with the text nodes); bytes per element, document "
        "included: suitexml %.0f, pugixml %.0f\n",
        elements, CountNodes(pdoc), static_cast<double>(oursBytes) / elements,
        static_cast<double>(pugiBytes) / elements);
    std::printf("           peak memory of the cold process: suitexml %.1f MiB, pugixml %.1f MiB\n",
                oursCold.peakMiB, pugiCold.peakMiB);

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
    std::printf("options    200 records (%lld bytes) built, written, read back in %.2f ms\n",
                static_cast<long long>(file->Length()), options * 1e3);
    std::filesystem::remove_all(folder);
    return 0;
}
