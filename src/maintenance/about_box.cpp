/*
 * Builds a fixed-size dialog wholly in its constructor: the widgets are made first, then nested
 * layouts place them, with the picture beside the texts and the buttons under a line. The launcher
 * and search paths are stored in the dialog and read only when the system-information button is
 * clicked, so setProgramLauncher may replace them at any moment up to that click. The prompter is
 * kept by reference and must outlive the dialog.
 */
#include "about_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace qarnet {

namespace {
// The font is changed on a copy and set back, because a label's font cannot be edited in place.
// `parent` owns the label, so callers never delete it.
QLabel* boldLabel(const char* objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
}  // namespace

AboutBox::AboutBox(const QString& picturePath, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmAbout"));
    // A fixed-size box without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("关于 ") + QStringLiteral("Qarnet"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(64, 64);
    // The pixmap is stretched to the full 64 by 64 label without keeping its proportions: a
    // picture of 128 by 64 is squeezed to a square.
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(picturePath));

    QLabel* title = boldLabel("lblTitle", QStringLiteral("Qarnet"), this);
    QFont titleFont = title->font();
    // Scaled from the label's own size, so a 10 point font gives a 15 point title that is still
    // bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    title->setFont(titleFont);
    QLabel* version = boldLabel("Label1", QStringLiteral("1.00"), this);
    QLabel* office = boldLabel("lblDescription", QStringLiteral("Veltra省高层次专家信息管理办公室"), this);
    QPalette blue = office->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    office->setPalette(blue);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* sysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Enter presses "确定" (the default button), Esc rejects: both close the box.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this,
            [this] { startSystemInformation(m_prompter, m_launch, m_searchPaths); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(office);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(16);
    top->addLayout(texts, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(bottom);
    // Holds the dialog at the size its layout asks for, so larger fonts enlarge the box instead of
    // cutting off text.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ok->setFocus();
}

void AboutBox::setProgramLauncher(ProgramLauncher launch, QStringList searchPaths)
{
    m_launch = std::move(launch);
    m_searchPaths = std::move(searchPaths);
}

}  // namespace qarnet
