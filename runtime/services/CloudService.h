#pragma once
// Requests to the vendor's cloud host, and the folder index every cloud keyword reads
// first. Commands go to "/vamblet_cloud/cloudsharing.php?cmd=<command>".
#include "framework/core/HttpBackend.h"
#include "framework/core/Text.h"
#include "kit/KitHttpClient.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace Commands {

// A form's fields, in the order they are sent.
using CloudForm = std::initializer_list<std::pair<const char*, fw::Text>>;

// POSTs the form (values percent-encoded) and gives the reply; empty when none came or
// when it was longer than maxReplyBytes.
fw::Text CloudPost(const char* command, CloudForm fields, int64_t timeoutSeconds, int64_t maxReplyBytes);
// The same with the reply's body handed to the sink as it arrives.
KitHttpResult CloudPostInto(const char* command, CloudForm fields, int64_t timeoutSeconds,
                            std::shared_ptr<fw::HttpBodySink> sink);
// GETs the command with no form.
fw::Text CloudGet(const char* command, int64_t timeoutSeconds, int64_t maxReplyBytes);

// True when the text begins with the word, letters compared without regard to case.
bool StartsWithWord(const fw::Text& text, const fw::Text& word);

struct CloudFolderIndex {
    int64_t fileCount = 0; // the "|" characters of the whole reply
    int64_t fileLimit = 0; // the most files the folder may hold
    int64_t sizeLimit = 0; // the largest file, in MB of 1,048,576 bytes
    fw::Text fileList;     // the reply after its first "|"
    bool writeRight = false;
    bool suspended = false;
    fw::Text failure; // empty once read; else the reply itself, or "FAILED" for none
};

// Reads an index reply ("READ~" or "WRITE~" header, then "|" and the file entries);
// false (and the failure text set) for any other reply.
bool ReadCloudIndex(const fw::Text& reply, CloudFolderIndex& index);
// Asks the cloud host for the folder's index.
bool CloudIndex(const fw::Text& cloudID, const fw::Text& password, CloudFolderIndex& index);

} // namespace Commands
