#pragma once
// Sarnfold's field set: each record's source folder, application file, output folder and
// run folder (the run folder has no control and gets a new name when a record moves).
#include "tools/common/RecordField.h"

#include <vector>

namespace assembler {

enum Field : size_t { kSource, kApplication, kOutput, kRunFolder };

inline std::vector<toolrecords::RecordField> Fields() {
    using toolrecords::FieldKind;
    return {
        {"Source", FieldKind::Text, true, false, false},
        {"Application", FieldKind::Text, true, false, false},
        {"Output", FieldKind::Text, true, false, false},
        {"RunFolder", FieldKind::Text, false, false, true},
    };
}

} // namespace assembler
