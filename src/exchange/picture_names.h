#pragma once
// The picture file names of one export: an expert's picture is named after
// the expert and its A4807 text; a name already taken in the export gets
// "(2)", "(3)", ... appended. Kept in memory, so experts sharing one name
// cost no more than others (no probing of the folder per picture).
#include <QHash>
#include <QSet>
#include <QString>

namespace qarnet {

class PictureNames {
public:
    // The first of `base`, `base(2)`, `base(3)`, ... not yet taken; it is
    // taken from now on.
    QString claim(const QString& base);

private:
    QSet<QString> m_taken;
    QHash<QString, int> m_nextNumber;  // base -> first number not yet tried
};

}  // namespace qarnet
