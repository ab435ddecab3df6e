#pragma once
// Qt's own texts (file dialogs, a text box's context menu, standard buttons)
// in Chinese, whatever the locale the program was started in.
class QCoreApplication;

namespace qarnet {

// Installs Qt's zh_CN translation from Qt's translations folder; false when
// that translation is not installed (the texts then stay English).
bool installQtChineseTranslation(QCoreApplication& application);

}  // namespace qarnet
