// XML library benchmarks, with pugixml as the reference measured in the same run on the same
// 10 MB document shaped like the tools' options file. Both libraries run with the default
// allocator, and they take turns (the order swapping every pair), so that both run under the
// same conditions. Times are the process's CPU time (user and kernel, page faults included),
// which time spent waiting for a core does not stretch. Each figure is the median
// of its runs with the range of the runs.
//   parse        the document parsed from its text (ours: ReadFromString; pugixml: load_buffer)
//   parse+visit  the same, then every element visited: its tag, its value and its attributes
//                copied out, as a program reading its options does
//   write        the document as built by code written to text in memory (pugixml's built
//                through its own calls to the same elements, attributes and values)
// Each warm in the process (run after run) and cold in fresh processes (one run each; the
// parses read the document file: ReadFromFile against load_file).
//   memory       bytes per element the parsed and visited document takes (document included),
//                and the peak memory of the fresh process that parses and visits
//   options      a 200-record options file built, written, released and read back (ms)
//   read+write   an ordinary 50 MB document (a declaration, comments, entity references, mixed
//                content, plain "name" attributes) read from its file and written to another,
//                in fresh processes taking turns: the write's CPU time (ours: ReadFromFile, then
//                WriteToFile; pugixml: load_file, then save_file) and the whole process's peak
//                memory. "--read-write" runs this row alone.
//   shapes       three documents of 10 MB with LF line ends, options-shaped, attribute-heavy (the
//                code list below) and 500 levels deep, each read from its file and visited
//                (ReadFromFile against load_file), warm in the process and cold in fresh
//                processes, with the peaks of the fresh processes. "--shapes" runs these alone.
//   code list    a document shaped as the language code list every system carries (a
//                declaration, a comment, a document type with its internal subset, then one
//                element per code with one attribute a line, tab-indented; 10 MB, about ten
//                times the list itself), warm in the process, in turns: read from its file and
//                every element's attributes copied out (ReadFromFile against load_file), and the
//                document read written to a file (WriteToFile "Unix" against save_file).
//                "--code-list" runs this row alone.
//   cdata runs   "<a>", N adjacent "<![CDATA[xyzw]]>" sections and "</a>" parsed and the
//                element's value read (pugixml: its CDATA children's values joined), warm, for
//                N = 30,000 and 300,000 (linear growth gives ten times the time), with the
//                bytes each side keeps allocated after the read
//
// The cdata runs come after the rows above, in the same process: run alone, a fresh process
// whose large blocks go back to the system after each read, they would mostly time the first
// touch of pugixml's fresh pages rather than either reader.
// Run without arguments ("--visit": the parse+visit rows alone). "--cold <task> ours|pugixml <file>" is the
// fresh process's own part.
#include "bench/common/FreshProcess.h"
#include "bench/common/PairedRuns.h"
#include "bench/xml/ReadShapes.h"
#include "xml/RecordingXmlReporter.h"
#include "xml/ZuXML.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

using readshapes::VisitOurs;
using readshapes::VisitPugi;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double Seconds(const std::function<void()>& work) {
    const double start = pairedruns::CpuSeconds();
    work();
    return pairedruns::CpuSeconds() - start;
}

// The runs of one measure: median and range.
struct Runs {
    std::vector<double> values;
    double Median() const {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double Min() const { return *std::min_element(values.begin(), values.end()); }
    double Max() const { return *std::max_element(values.begin(), values.end()); }
};

// Paired runs of the two libraries: their times and the ratio of each pair (pugixml's time over
// ours: above 1 means ours is faster).
struct Pairs {
    Runs ours, pugi, ratio;
    void Add(double oursSeconds, double pugiSeconds) {
        ours.values.push_back(oursSeconds);
        pugi.values.push_back(pugiSeconds);
        ratio.values.push_back(pugiSeconds / oursSeconds);
    }
};

Pairs Paired(int runs, const std::function<double()>& ours, const std::function<double()>& pugi) {
    Pairs pairs;
    for (int i = 0; i < runs; ++i) {
        const auto [a, b] = pairedruns::InTurn(i, ours, pugi);
        pairs.Add(a, b);
    }
    return pairs;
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

int RecordsForSize(size_t bytes) {
    int records = 1000;
    for (;;) {
        const size_t size = OptionsDocument(records)->WriteToString().LenB();
        if (size >= bytes) return records;
        records = static_cast<int>(records * (static_cast<double>(bytes) / size) * 1.01) + 1;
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

// An ordinary document of about the given size, as other programs write them.
std::string OrdinaryDocument(size_t bytes) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- A library's catalogue -->\n<catalog>\n";
    for (int n = 1; text.size() < bytes; ++n) {
        const std::string id = std::to_string(n);
        text += "  <!-- book " + id + " -->\n";
        text += "  <book id=\"bk" + id + "\" lang=\"en\" shelf=\"" + std::to_string(n % 97) + "\">\n";
        text += "    <author name=\"Ann Lee " + id + "\"/>\n";
        text += "    <title>Developer&apos;s Guide, part " + id + "</title>\n";
        text += "    <genre>" + std::string(n % 3 ? "Computer" : "Fantasy") + "</genre>\n";
        text += "    <price currency=\"EUR\">" + std::to_string(10 + n % 90) + ".95</price>\n";
        text += "    <published>2000-10-01</published>\n";
        text += "    <description>An in-depth look at creating applications with XML &amp; more, "
                "<em>volume " +
                id + "</em> and its index &lt;" + id + "&gt;.</description>\n";
        text += "  </book>\n";
    }
    return text + "</catalog>\n";
}

void WriteFileOrAbort(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0)
        std::abort();
}

// The fresh process: one task, timed, then prints the seconds it took and its peak memory in KiB.
int ColdChild(const std::string& task, const std::string& library, const std::string& path, int records) {
    RecordingXmlReporter quiet;
    const bool pugixml = library == "pugixml";
    double seconds = 0;
    size_t visited = 0;
    if (task == "readwrite") {
        const std::string out = path + ".written-" + library;
        ZuXML root;
        pugi::xml_document doc;
        bool ok = false;
        if (pugixml) {
            ok = static_cast<bool>(doc.load_file(path.c_str()));
            seconds = Seconds([&] { ok = ok && doc.save_file(out.c_str()); });
        } else {
            root.Init();
            fw::Text found;
            ok = root.ReadFromFile(fw::FolderItem::FromPath(fw::Text(path)), found);
            seconds = Seconds([&] {
                ok = ok && root.WriteToFile(fw::FolderItem::FromPath(fw::Text(out)), "text", "Unix");
            });
        }
        const bool written = ok && std::filesystem::file_size(out) > 0;
        std::filesystem::remove(out);
        if (!written) return 1;
    } else if (task == "write") {
        std::shared_ptr<ZuXML> doc;
        pugi::xml_document pdoc;
        if (pugixml)
            PugiOptionsDocument(pdoc, records);
        else
            doc = OptionsDocument(records);
        size_t written = 0;
        seconds = Seconds([&] {
            if (pugixml) {
                StringWriter w;
                pdoc.save(w);
                written = w.out.size();
            } else {
                written = doc->WriteToString().LenB();
            }
        });
        if (written == 0) return 1;
    } else {
        const bool visit = task == "visit";
        ZuXML root;
        pugi::xml_document doc;
        bool ok = false;
        seconds = Seconds([&] {
            if (pugixml) {
                ok = static_cast<bool>(doc.load_file(path.c_str()));
                if (ok && visit) visited = VisitPugi(doc);
            } else {
                root.Init();
                fw::Text found;
                ok = root.ReadFromFile(fw::FolderItem::FromPath(fw::Text(path)), found);
                if (ok && visit) visited = VisitOurs(root);
            }
        });
        if (!ok || (visit && visited == 0)) return 1;
    }
    pairedruns::SayChildRun(seconds);
    return 0;
}

pairedruns::ChildRun RunColdChild(const std::string& self, const std::string& task,
                                  const std::string& library, const std::string& path, int records) {
    return pairedruns::RunChild({self, "--cold", task, library, path, std::to_string(records)});
}

// Fresh processes, the two libraries taking turns; the peaks of each library's processes.
Pairs Cold(const std::string& self, const std::string& task, const std::string& path, int records,
           int children, Runs& oursPeak, Runs& pugiPeak) {
    Pairs pairs;
    for (int i = 0; i < children; ++i) {
        pairedruns::ChildRun a, b;
        if (i % 2 == 0) {
            a = RunColdChild(self, task, "ours", path, records);
            b = RunColdChild(self, task, "pugixml", path, records);
        } else {
            b = RunColdChild(self, task, "pugixml", path, records);
            a = RunColdChild(self, task, "ours", path, records);
        }
        pairs.Add(a.seconds, b.seconds);
        oursPeak.values.push_back(a.peakMiB);
        pugiPeak.values.push_back(b.peakMiB);
    }
    return pairs;
}

size_t CountElements(const pugi::xml_node& node) {
    size_t count = 0;
    for (pugi::xml_node child : node.children())
        count += (child.type() == pugi::node_element ? 1 : 0) + CountElements(child);
    return count;
}

// Bytes the parse and the visit of the text leave allocated, the copy of the text included.
size_t ParsedAndVisitedBytes(const std::string& text, bool pugixml) {
    const size_t before = AllocatedBytes();
    size_t after = 0;
    if (pugixml) {
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        VisitPugi(doc);
        after = AllocatedBytes();
    } else {
        ZuXML root;
        root.Init();
        root.ReadFromString(fw::Text::FromBytes(text));
        VisitOurs(root);
        after = AllocatedBytes();
    }
    return after - before;
}

void Line(const char* what, const Pairs& p, size_t bytes) {
    std::printf("%-18s ours %6.2f ms [%6.2f-%6.2f] %5.0f MB/s, pugixml %6.2f ms [%6.2f-%6.2f] %5.0f MB/s, "
                "ratio %.2f [%.2f-%.2f]\n",
                what, p.ours.Median() * 1e3, p.ours.Min() * 1e3, p.ours.Max() * 1e3,
                bytes / kMiB / p.ours.Median(), p.pugi.Median() * 1e3, p.pugi.Min() * 1e3, p.pugi.Max() * 1e3,
                bytes / kMiB / p.pugi.Median(), p.ratio.Median(), p.ratio.Min(), p.ratio.Max());
}

// The value of N adjacent CDATA sections, parsed and read by each library in turn.
void CdataRuns(int sections, int runs) {
    std::string text = "<a>";
    for (int i = 0; i < sections; ++i)
        text += "<![CDATA[xyzw]]>";
    text += "</a>";
    const size_t expected = static_cast<size_t>(sections) * 4;
    auto ours = [&] {
        size_t read = 0;
        const double seconds = Seconds([&] {
            ZuXML root;
            root.Init();
            if (!root.ReadFromString(fw::Text::FromBytes(text))) std::abort();
            read = root.ChildAt(1)->GetValue().LenB();
        });
        if (read != expected) std::abort();
        return seconds;
    };
    auto pugi = [&] {
        size_t read = 0;
        const double seconds = Seconds([&] {
            pugi::xml_document d;
            if (!d.load_buffer(text.data(), text.size())) std::abort();
            std::string value;
            for (pugi::xml_node piece : d.first_child().children())
                value += piece.value();
            read = value.size();
        });
        if (read != expected) std::abort();
        return seconds;
    };
    // One untimed round first: the rows are warm, like the parse rows.
    ours();
    pugi();
    const Pairs pairs = Paired(runs, ours, pugi);
    const std::string what = "cdata runs " + std::to_string(sections / 1000) + "k";
    Line(what.c_str(), pairs, text.size());

    const size_t before = AllocatedBytes();
    size_t oursKept = 0, pugiKept = 0;
    {
        ZuXML root;
        root.Init();
        root.ReadFromString(fw::Text::FromBytes(text));
        fw::Text value = root.ChildAt(1)->GetValue();
        oursKept = AllocatedBytes() - before;
    }
    {
        pugi::xml_document d;
        d.load_buffer(text.data(), text.size());
        std::string value;
        for (pugi::xml_node piece : d.first_child().children())
            value += piece.value();
        pugiKept = AllocatedBytes() - before;
    }
    std::printf("                   %.0f KB document: after the read ours keeps %.1f MB, pugixml %.1f MB "
                "(the document and the value included)\n",
                text.size() / 1024.0, oursKept / kMiB, pugiKept / kMiB);
}

} // namespace

// The read-then-write row: fresh processes taking turns on an ordinary 50 MB document.
void ReadThenWrite(int children) {
    const std::string folder = pairedruns::NewRunFolder("bench-xml-rw");
    const std::string path = folder + "/Catalog.xml";
    const std::string text = OrdinaryDocument(50u << 20);
    WriteFileOrAbort(path, text);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    Runs oursPeak, pugiPeak;
    const Pairs pairs = Cold(self, "readwrite", path, 0, children, oursPeak, pugiPeak);
    std::printf("read+write         %.1f MB ordinary document, the write to a file (CPU):\n",
                text.size() / kMiB);
    Line("", pairs, text.size());
    std::printf(
        "                   peak of the process: ours %.1f MiB [%.1f-%.1f], pugixml %.1f MiB [%.1f-%.1f]\n",
        oursPeak.Median(), oursPeak.Min(), oursPeak.Max(), pugiPeak.Median(), pugiPeak.Min(), pugiPeak.Max());
    std::filesystem::remove_all(folder);
}

// A document read from its file and visited, warm in the process, the two libraries in turns; the
// bytes each visit copied out.
Pairs ReadAndVisitWarm(const std::string& path, int runs, size_t& oursBytes, size_t& pugiBytes) {
    return Paired(
        runs,
        [&] {
            return Seconds([&] {
                ZuXML root;
                root.Init();
                fw::Text found;
                if (!root.ReadFromFile(fw::FolderItem::FromPath(fw::Text(path)), found)) std::abort();
                oursBytes = VisitOurs(root);
            });
        },
        [&] {
            return Seconds([&] {
                pugi::xml_document doc;
                if (!doc.load_file(path.c_str())) std::abort();
                pugiBytes = VisitPugi(doc);
            });
        });
}

// The code-list row: the document read and visited, and the read document written, warm, in turns.
void CodeList(int runs) {
    const std::string folder = pairedruns::NewRunFolder("bench-xml-codes");
    const std::string path = folder + "/iso_639-3.xml", oursOut = folder + "/ours.xml",
                      pugiOut = folder + "/pugixml.xml";
    const std::string text = readshapes::CodeListDocument(10u << 20);
    WriteFileOrAbort(path, text);
    size_t oursAttributes = 0, pugiAttributes = 0;
    const Pairs read = ReadAndVisitWarm(path, runs, oursAttributes, pugiAttributes);
    ZuXML root;
    root.Init();
    fw::Text found;
    pugi::xml_document doc;
    if (!root.ReadFromFile(fw::FolderItem::FromPath(fw::Text(path)), found) || !doc.load_file(path.c_str()))
        std::abort();
    const Pairs write = Paired(
        runs,
        [&] {
            return Seconds([&] {
                if (!root.WriteToFile(fw::FolderItem::FromPath(fw::Text(oursOut)), "text", "Unix"))
                    std::abort();
            });
        },
        [&] {
            return Seconds([&] {
                if (!doc.save_file(pugiOut.c_str())) std::abort();
            });
        });
    std::printf(
        "code list          %.1f MB, %zu elements; bytes of attributes copied out: ours %zu, pugixml %zu "
        "(with the element names)\n",
        text.size() / kMiB, CountElements(doc), oursAttributes, pugiAttributes);
    Line("code list read", read, text.size());
    Line("code list write", write, text.size());
    std::filesystem::remove_all(folder);
}

// One shape read from its file and visited: warm in the process, then cold in fresh processes,
// the two libraries taking turns, with the peaks of the fresh processes.
void ShapeRow(const char* name, const std::string& text, int runs, int children) {
    const std::string folder = pairedruns::NewRunFolder("bench-xml-shapes");
    const std::string path = folder + "/" + name + ".xml";
    WriteFileOrAbort(path, text);
    size_t oursBytes = 0, pugiBytes = 0;
    const Pairs warm = ReadAndVisitWarm(path, runs, oursBytes, pugiBytes);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    Runs oursPeak, pugiPeak;
    const Pairs cold = Cold(self, "visit", path, 0, children, oursPeak, pugiPeak);
    std::printf("%-18s %.1f MB read from its file and visited; bytes copied out: ours %zu, pugixml %zu\n",
                name, text.size() / kMiB, oursBytes, pugiBytes);
    Line("  warm", warm, text.size());
    Line("  cold", cold, text.size());
    std::printf("                   peak of the cold process: ours %.1f MiB [%.1f-%.1f], pugixml %.1f MiB "
                "[%.1f-%.1f]\n",
                oursPeak.Median(), oursPeak.Min(), oursPeak.Max(), pugiPeak.Median(), pugiPeak.Min(),
                pugiPeak.Max());
    std::filesystem::remove_all(folder);
}

// The three shapes of document a program reads, each about 10 MB with LF line ends: options-
// shaped (the tools' records), attribute-heavy (the code list) and 500 levels deep.
void ReadShapes(int runs, int children) {
    constexpr size_t kTarget = 10u << 20;
    const std::string options = OptionsDocument(RecordsForSize(kTarget))->WriteToString().Bytes();
    std::string unix = options;
    std::replace(unix.begin(), unix.end(), '\r', '\n');
    ShapeRow("options-shaped", unix, runs, children);
    ShapeRow("attribute-heavy", readshapes::CodeListDocument(kTarget), runs, children);
    ShapeRow("500 deep", readshapes::DeepDocument(kTarget, 500), runs, children);
}

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--cold") == 0)
        return ColdChild(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    if (argc == 2 && std::strcmp(argv[1], "--read-write") == 0) {
        ReadThenWrite(9);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--shapes") == 0) {
        RecordingXmlReporter quiet;
        ReadShapes(15, 9);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--code-list") == 0) {
        RecordingXmlReporter quiet;
        CodeList(15);
        return 0;
    }
    // "--visit" runs only the parse+visit rows, warm and cold, with more pairs.
    const bool visitOnly = argc == 2 && std::strcmp(argv[1], "--visit") == 0;
    const int runs = visitOnly ? 31 : 15, children = visitOnly ? 21 : 9;
    RecordingXmlReporter quiet;
    constexpr size_t kTarget = 10u << 20;
    const int records = RecordsForSize(kTarget);
    auto doc = OptionsDocument(records);
    const std::string text = doc->WriteToString().Bytes();
    pugi::xml_document built;
    PugiOptionsDocument(built, records);
    std::printf("document: %.1f MB, %d records (ratio: pugixml's time over ours, above 1 ours is faster)\n",
                text.size() / kMiB, records);

    const std::string folder = pairedruns::NewRunFolder("bench-xml");
    const std::string documentPath = folder + "/Document.xml";
    fw::FolderItemPtr documentFile = fw::FolderItem::FromPath(fw::Text(documentPath));
    if (!doc->WriteToFile(documentFile, "text", "Macintosh")) std::abort();

    auto parseOurs = [&](bool visit) {
        return Seconds([&] {
            ZuXML root;
            root.Init();
            if (!root.ReadFromString(fw::Text::FromBytes(text))) std::abort();
            if (visit && VisitOurs(root) == 0) std::abort();
        });
    };
    auto parsePugi = [&](bool visit) {
        return Seconds([&] {
            pugi::xml_document d;
            if (!d.load_buffer(text.data(), text.size())) std::abort();
            if (visit && VisitPugi(d) == 0) std::abort();
        });
    };
    if (visitOnly) {
        const Pairs visit = Paired(
            runs, [&] { return parseOurs(true); }, [&] { return parsePugi(true); });
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        Runs peakOurs, peakPugi;
        const Pairs visitCold = Cold(self, "visit", documentPath, records, children, peakOurs, peakPugi);
        Line("parse+visit warm", visit, text.size());
        Line("parse+visit cold", visitCold, text.size());
        std::filesystem::remove_all(folder);
        return 0;
    }
    size_t written = 0, pugiWritten = 0;
    const Pairs parse = Paired(
        runs, [&] { return parseOurs(false); }, [&] { return parsePugi(false); });
    const Pairs visit = Paired(
        runs, [&] { return parseOurs(true); }, [&] { return parsePugi(true); });
    const Pairs write = Paired(
        runs, [&] { return Seconds([&] { written = doc->WriteToString().LenB(); }); },
        [&] {
            return Seconds([&] {
                StringWriter w;
                built.save(w);
                pugiWritten = w.out.size();
            });
        });
    if (written != pugiWritten)
        std::printf("(written sizes differ: ours %zu, pugixml %zu bytes)\n", written, pugiWritten);

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    Runs parsePeakOurs, parsePeakPugi, visitPeakOurs, visitPeakPugi, writePeakOurs, writePeakPugi;
    const Pairs parseCold =
        Cold(self, "parse", documentPath, records, children, parsePeakOurs, parsePeakPugi);
    const Pairs visitCold =
        Cold(self, "visit", documentPath, records, children, visitPeakOurs, visitPeakPugi);
    const Pairs writeCold =
        Cold(self, "write", documentPath, records, children, writePeakOurs, writePeakPugi);

    Line("parse warm", parse, text.size());
    Line("parse+visit warm", visit, text.size());
    Line("write warm", write, text.size());
    Line("parse cold", parseCold, text.size());
    Line("parse+visit cold", visitCold, text.size());
    Line("write cold", writeCold, text.size());

    const size_t elements = CountElements(built);
    const size_t oursBytes = ParsedAndVisitedBytes(text, false),
                 pugiBytes = ParsedAndVisitedBytes(text, true);
    std::printf(
        "memory             %zu elements; bytes per element after parse and visit, document included: "
        "ours %.0f, pugixml %.0f\n",
        elements, static_cast<double>(oursBytes) / elements, static_cast<double>(pugiBytes) / elements);
    auto peakLine = [](const char* what, const Runs& ours, const Runs& pugi) {
        std::printf(
            "                   peak of the cold %s process: ours %.1f MiB [%.1f-%.1f], pugixml %.1f MiB "
            "[%.1f-%.1f]\n",
            what, ours.Median(), ours.Min(), ours.Max(), pugi.Median(), pugi.Min(), pugi.Max());
    };
    peakLine("parse", parsePeakOurs, parsePeakPugi);
    peakLine("parse+visit", visitPeakOurs, visitPeakPugi);

    fw::FolderItemPtr file = fw::FolderItem::FromPath(fw::Text(folder + "/Sarnfold.ini"));
    Runs options;
    for (int i = 0; i < 51; ++i) {
        options.values.push_back(Seconds([&] {
            auto options = OptionsDocument(200);
            if (!options->WriteToFile(file, "text", "Linux")) std::abort();
            options->FreeNodes();
            ZuXML back;
            back.Init();
            fw::Text found;
            if (!back.ReadFromFile(file, found)) std::abort();
        }));
    }
    std::printf(
        "options            200 records (%lld bytes) built, written, read back in %.2f ms [%.2f-%.2f]\n",
        static_cast<long long>(file->Length()), options.Median() * 1e3, options.Min() * 1e3,
        options.Max() * 1e3);
    std::filesystem::remove_all(folder);

    ReadShapes(runs, children);
    CodeList(runs);
    CdataRuns(30000, runs);
    CdataRuns(300000, runs);
    ReadThenWrite(children);
    return 0;
}
