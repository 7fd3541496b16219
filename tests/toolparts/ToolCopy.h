#pragma once
// One copy of a builder tool over the options file, for the record tests: a record set with
// the assembler's fields and the AppImage builder's numbers, flag and shared tool path,
// its controls held in memory, opened as its window opens (new records, InitOptions, then
// the options file read when told).
#include "tests/toolparts/RecordControlsInMemory.h"
#include "tools/common/ProjectRecordsFile.h"

#include <memory>
#include <string>

enum : size_t { kSource, kApplication, kOutput, kRunFolder, kSteps, kSign };

struct ToolCopy {
    ToolCopy(const std::string& path, bool read) {
        records = std::make_unique<toolrecords::ProjectRecordSet>(
            std::vector<toolrecords::RecordField>{
                {"Source"},
                {"Application"},
                {"Output"},
                {"RunFolder", toolrecords::FieldKind::Text, false, false, true},
                {"BuildSteps", toolrecords::FieldKind::Integer},
                {"CodeSign", toolrecords::FieldKind::Boolean}},
            controls);
        controls.records = records.get();
        file = std::make_unique<toolrecords::ProjectRecordsFile>(
            "Sarnfold", *records, controls,
            std::vector<toolrecords::TopValue>{
                {"AppImageTool", [this] { return tool; }, [this](const fw::Text& t) { tool = t; }}});
        // A save met by another program's lock gives up at once here.
        file->SetLockWait({}, 0);
        records->InitOptions();
        if (read) file->ReadFrom(path);
    }
    // What the user does in the window: pick a row and change a field (the window stores it),
    // rename, move the record one row up (-1) or down (+1), clear it, tick or untick "Default".
    void Edit(int64_t row, size_t field, const fw::Text& value) {
        controls.Choose(row);
        controls.fields[field] = value;
        records->SaveRecord();
    }
    void Rename(int64_t row, const fw::Text& name) {
        controls.Choose(row);
        controls.SetNameText(name);
    }
    void Move(int64_t row, int delta) {
        controls.Choose(row);
        delta < 0 ? records->UpRecordBtnClick() : records->DownRecordBtnClick();
    }
    void Clear(int64_t row) {
        controls.Choose(row);
        records->ClearRecord();
    }
    void SetDefault(int64_t row, bool on) {
        controls.Choose(row);
        controls.defaultChecked = on;
        records->SaveRecord();
    }
    // "Save Database": the shown record stored, then the file written.
    bool Save(const std::string& path,
              toolrecords::ConflictChoice choice = toolrecords::ConflictChoice::Refuse) {
        records->SaveRecord();
        return file->WriteTo(path, choice);
    }

    ToolCopy(const ToolCopy&) = delete;
    ToolCopy& operator=(const ToolCopy&) = delete;

    fw::Text tool;
    RecordControlsInMemory controls;
    std::unique_ptr<toolrecords::ProjectRecordSet> records;
    std::unique_ptr<toolrecords::ProjectRecordsFile> file;
};
