#pragma once
// Where the expert information sheets are written, under the application
// folder: 专家信息/专家信息表（name）.xlsx for the current expert and
// 专家信息/<unit>的专家信息/专家信息表name.xlsx for the experts of a unit.
#include <QString>

namespace qarnet {

struct AppState;

// safeFileName(text): the one rule of names made from texts (store/file_names.h).
QString fileNamePart(const QString& text);

// The output folder "专家信息" of the application folder.
QString expertSheetFolder(const AppState& state);
// The sheet of the current expert: 专家信息/专家信息表（name）.xlsx.
QString currentExpertSheetPath(const AppState& state, const QString& expertName);
// The sheet folder of a submitting unit, ending in "/":
// 专家信息/<unit>的专家信息/.
QString unitSheetFolder(const AppState& state, const QString& unitText);
// The sheet of one expert in a unit's folder: folder + 专家信息表name.xlsx.
QString unitSheetPath(const QString& folder, const QString& expertName);

}  // namespace qarnet
