// The memory a document in a declared encoding costs, against the plain conversion as the system's
// converter does it alone. A 10 MB document shaped like the tools' options file, its values in
// Latin-1 letters (most bytes above 0x7F, so its UTF-8 is nearly twice its size), declared
// ISO-8859-1. Each figure is the peak resident memory of a fresh process (VmHWM), median and range
// of its runs, the two sides of a row taking turns:
//   convert  the file's bytes read and converted to UTF-8 (ours: xmldoc::FromDeclaredEncoding;
//            the reference: one iconv call into an output of three times the file's size, of
//            which only what is written is touched), the CPU time beside it
//   read     the whole file read (ReadFromFile: conversion and parse), against the same document
//            in UTF-8 without a declaration read the same way: the difference is what the
//            conversion adds to a read
// Run with no arguments; "--child <task> <file>" is the fresh process's own part.
#include "bench/common/FreshProcess.h"
#include "bench/common/PairedRuns.h"
#include "xml/DeclaredEncoding.h"
#include "xml/RecordingXmlReporter.h"
#include "xml/ZuXML.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <string>

namespace {

// Records of Latin-1 values, written in Latin-1 ("\xE9" is é) with its declaration, or in UTF-8
// without one.
std::string Document(int records, bool latin1) {
    const std::string e = latin1 ? "\xE9" : "\xC3\xA9";
    std::string value;
    for (int i = 0; i < 60; ++i)
        value += e;
    std::string out = latin1 ? "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" : "";
    out += "<Tool>\n<Records>\n";
    for (int n = 1; n <= records; ++n)
        out += "\t<Record RecordName=\"Caf" + e + " " + std::to_string(n) + "\">\n\t\t<Source>/home/" + e +
               "/" + value + "</Source>\n\t\t<Output>" + value + "</Output>\n\t</Record>\n";
    return out + "</Records>\n</Tool>\n";
}

std::string FileBytes(const std::string& path) {
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The conversion alone, by the system's converter: the file's bytes and the text written.
size_t IconvConvert(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", "ISO-8859-1");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    const size_t room = bytes.size() * 3;
    char* out = static_cast<char*>(std::malloc(room));
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size(), outLeft = room;
    char* outPtr = out;
    const bool done = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    const size_t written = done ? room - outLeft : 0;
    std::free(out);
    return written;
}

// One task in this fresh process; prints its CPU seconds and peak KiB.
int Child(const std::string& task, const std::string& path) {
    RecordingXmlReporter quiet;
    const double start = pairedruns::CpuSeconds();
    bool ok = false;
    if (task == "convert-ours" || task == "convert-iconv") {
        const std::string bytes = FileBytes(path);
        if (task == "convert-iconv") {
            ok = IconvConvert(bytes) > bytes.size();
        } else {
            std::string converted, problem;
            ok = xmldoc::FromDeclaredEncoding(bytes, converted, problem) == xmldoc::Decoded::Converted &&
                 converted.size() > bytes.size();
        }
    } else {
        ZuXML root;
        root.Init();
        fw::Text found;
        ok = root.ReadFromFile(fw::FolderItem::FromPath(fw::Text(path)), found) && root.ChildCount() == 1;
    }
    const double seconds = pairedruns::CpuSeconds() - start;
    if (!ok) return 1;
    pairedruns::SayChildRun(seconds);
    return 0;
}

void Row(const std::string& self, const char* name, const std::string& ours, const std::string& oursPath,
         const char* referenceName, const std::string& reference, const std::string& referencePath,
         int runs) {
    pairedruns::Pair peak, time;
    for (int round = 0; round < runs; ++round) {
        pairedruns::ChildRun a, b;
        pairedruns::InTurn(
            round,
            [&] {
                return (a = pairedruns::RunChild({self, "--child", ours, oursPath})).seconds;
            },
            [&] {
                return (b = pairedruns::RunChild({self, "--child", reference, referencePath})).seconds;
            });
        peak.Add(a.peakMiB, b.peakMiB);
        time.Add(a.seconds, b.seconds);
    }
    std::printf("%-8s peak MiB: ours %.1f (%.1f-%.1f), %s %.1f (%.1f-%.1f), ratio %.2f (%.2f-%.2f); "
                "CPU s: ours %.3f, %s %.3f\n",
                name, peak.subject.Median(), peak.subject.Min(), peak.subject.Max(), referenceName,
                peak.reference.Median(), peak.reference.Min(), peak.reference.Max(), peak.ratio.Median(),
                peak.ratio.Min(), peak.ratio.Max(), time.subject.Median(), referenceName,
                time.reference.Median());
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], argv[3]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::filesystem::path dir = pairedruns::NewRunFolder("bench-xml-encoding");
    const std::string latin1 = (dir / "latin1.xml").string(), utf8 = (dir / "utf8.xml").string();
    constexpr int kRecords = 47'000; // 10 MB in Latin-1
    const std::string latin1Text = Document(kRecords, true);
    std::ofstream(latin1, std::ios::binary) << latin1Text;
    std::ofstream(utf8, std::ios::binary) << Document(kRecords, false);
    std::printf("Latin-1 document: %.1f MiB; in UTF-8: %.1f MiB\n", latin1Text.size() / 1048576.0,
                std::filesystem::file_size(utf8) / 1048576.0);
    constexpr int kRuns = 9;
    Row(self, "convert", "convert-ours", latin1, "iconv", "convert-iconv", latin1, kRuns);
    Row(self, "read", "read", latin1, "UTF-8 read", "read", utf8, kRuns);
    std::filesystem::remove_all(dir);
    return 0;
}
