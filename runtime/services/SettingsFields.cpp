// Named values from "Settings.data" beside the packaged application's document.
#include "runtime/services/NetworkServices.h"

#include "kit/KitFiles.h"
#include "kit/KitPaths.h"

#include <vector>

namespace Commands {
namespace {

// The value of an entry "name=value=...": the text between its first and second "=".
struct Entry {
    fw::Text name;
    fw::Text value;
};

// Splits the content at each "$". An item without "=" gives its whole text as the name and an
// empty value. For "a=b=c" the name is "a" and the value "b". InStrB counts from 1 and gives 0
// when nothing is found.
std::vector<Entry> Entries(const fw::Text& content) {
    std::vector<Entry> entries;
    const fw::Text equals("=");
    for (const fw::Text& item : content.Split(fw::Text("$"))) {
        const int64_t first = item.InStrB(equals);
        if (first == 0) {
            entries.push_back({item, fw::Text()});
            continue;
        }
        const int64_t second = item.InStrB(equals, first + 1);
        const fw::Text value = second == 0 ? item.MidB(first + 1) : item.MidB(first + 1, second - first - 1);
        entries.push_back({item.LeftB(first - 1), value});
    }
    return entries;
}

} // namespace

fw::Text DoSettingsFields(const fw::Text& documentPath, const fw::Text& names) {
    if (documentPath.IsEmpty()) return fw::Text();
    fw::Text content;
    ViewConst::DataFileRead(ViewConst::ExtractFilePath(documentPath) + fw::Text("Settings.data"), content);
    const std::vector<Entry> entries = Entries(content);

    fw::Text answer;
    bool first = true;
    // For names "x;y" the answer always has one field per name, and a field stays empty where no
    // entry matches.
    for (const fw::Text& name : names.Split(fw::Text(";"))) {
        fw::Text value;
        for (const Entry& entry : entries) {
            // There is no break, so when a name repeats in the file, its last entry's value wins;
            // names are compared byte for byte.
            if (entry.name.Bytes() == name.Bytes()) value = entry.value;
        }
        answer += first ? value : fw::Text(";") + value;
        first = false;
    }
    return answer;
}

} // namespace Commands
