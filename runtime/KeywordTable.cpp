/*
 * Builds the channel's keyword table and runs a request against it. Find checks rows in order and
 * returns the first match: an exact match of the whole first field, ignoring case, or, for a
 * prefix row such as "INITLINUXFOLDERS", a first field that begins with the row's name. Dispatch
 * runs the found row's handler only when the row's field rule accepts the request's field count.
 */
#include "runtime/KeywordTable.h"

#include "runtime/KeywordHandlers.h"

namespace Keywords {

const std::vector<Keyword>& Table() {
    using R = FieldRule;
    // A function-local static, built on the first call and then shared by every caller.
    static const std::vector<Keyword> table = {
        {"RUNUNTILQUIT", R::Any(), RunUntilQuit},
        {"QUIT", R::Any(), Quit},
        {"WINDOWHIDE", R::Any(), WindowHide},
        {"WINDOWSHOW", R::Any(), WindowShow},
        {"WINDOWSHOWTITLE", R::Any(), WindowShowTitle},
        {"WINDOWSHOWTITLEUTF16HEX", R::Any(), WindowShowTitleUTF16Hex},
        {"RUNTIMEBUILD", R::Any(), RuntimeBuild},
        {"SHAREDTICKETFOLDER", R::Any(), SharedTicketFolder},
        {"SHAREDTICKETFOLDERPATH", R::Any(), SharedTicketFolderPath},
        {"INITLINUXFOLDERS", R::Any(), InitLinuxFolders, true},
        {"SHAREDTICKETPATHCLEAR", R::Any(), NoLinuxSupport},
        {"SHAREDTICKETPATHSET", R::Any(), NoLinuxSupport},
        {"SHAREDTICKETPATHGET", R::Any(), NoLinuxSupport},
        {"ECHO", R::Exactly(2), Echo},
        {"RUN", R::Exactly(2), Run},
        {"PROCESSOR", R::Exactly(1), Processor},
        {"OS", R::Exactly(1), OperatingSystem},
        {"SHOWURL", R::Exactly(2), ShowURL},
        {"HTTPGET", R::Exactly(3), HttpGet},
        {"HTTPPOST", R::Exactly(4), HttpPost},
        {"PUBLICIP", R::OneOf(1, 2), PublicIP},
        {"INTERNETTIMEGMT", R::OneOf(1, 2), InternetTimeGMT},
        {"INTERNETTIMELOCAL", R::OneOf(1, 2), InternetTimeLocal},
        {"EMAILREAD", R::Exactly(9), EmailRead},
        {"FEEDBACK", R::Exactly(7), Feedback},
        {"CLOUDSHARING", R::Exactly(3), CloudSharing},
        {"CLOUDDOWNLOAD", R::Exactly(4), CloudDownload},
        {"CLOUDUPLOAD", R::Exactly(4), CloudUpload},
        {"CLOUDDELETE", R::Exactly(4), CloudDelete},
        {"SETTINGSFIELDS", R::Any(), SettingsFields},
    };
    return table;
}

const Keyword* Find(const fw::Text& keyword, const std::vector<Keyword>& table) {
    for (const Keyword& row : table) {
        const fw::Text name(row.name);
        if (keyword.EqualsIgnoreCase(name)) return &row;
        // "INITLINUXFOLDERSX" matches here, because its first 16 characters equal the name.
        if (row.matchesPrefix && keyword.Left(name.Length()).EqualsIgnoreCase(name)) return &row;
    }
    return nullptr;
}

fw::Text Dispatch(const Commands::RequestFields& request, const std::vector<Keyword>& table) {
    const Keyword* row = Find(request.Keyword(), table);
    // The count includes the keyword: "ECHO;a b" has 2 fields and passes Exactly(2), while
    // "ECHO;a;b" has 3 and fails.
    if (!row || !row->fields.Accepts(request.Count())) return fw::Text(kInvalidParameterCount);
    return row->handler(request);
}

} // namespace Keywords
