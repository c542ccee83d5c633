/*
 * Builds the About dialog at a fixed size and place, with its measures given in twips and turned
 * into pixels by the scale of the dialog. The constructor makes each control and hands it to
 * place, which keeps a geometry object for it as long as the dialog lives. The separator lines are
 * not widgets: paintEvent draws them from Line1. The system information button runs StartSysInfo,
 * which shows a message only if the start fails.
 */
#include "aboutdialog.h"

#include "about/sysinfo.h"
#include "common/version.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace lettrino {

namespace {

const char kTitle[] = "Marbek Lettrino 字体查看程序";
const char kDisclaimer[] = "本程序受著作权法保护，未经许可，不得复制或分发其全部或部分内容。";

// Version 1.2.0.16 reads "1.2 版": the label names the major and minor parts only.
QString versionText()
{
    const QString version = QString::fromUtf8(kVersion);
    return version.section(QLatin1Char('.'), 0, 1) + QStringLiteral(" 版");
}

} // namespace

// Both lines are horizontal, as y1 equals y2. The ends are in twips but the thickness is in
// pixels, so it does not go through the twips scale.
const SeparatorLine frmAbout::Line1[2] = {
    {QColor(255, 255, 255), 2, 120, 2520, 5669, 2520},
    {QColor(128, 128, 128), 1, 90, 1320, 5654, 1320},
};

// CustomizeWindowHint turns off the default title bar hints, so just the title, system menu and
// close button named here are asked for.
frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    const QString caption = QStringLiteral("关于 ") + QString::fromUtf8(kProgramTitle);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/lettrino-16.png")));

    // The client area's place on the screen is fixed, not centred.
    const QPoint screenOrigin = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->geometry().topLeft()
        : QPoint();
    // Left, top, width and height of the client area. A twip is 1/1440 inch, so at 96 dpi, 15
    // twips to the pixel, this is 382 by 184 pixels at 316, 286.
    const QRect client = twipsScaleOf(this).toPixels({4740, 4290, 5730, 2760});
    setFixedSize(client.size());
    // setGeometry places the client area without the window frame. Adding the screen's origin
    // keeps the offset relative to the primary screen, or to 0, 0 when there is none.
    setGeometry(QRect(screenOrigin + client.topLeft(), client.size()));

    m_cmdOK = new QPushButton(QStringLiteral("确定"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setAccessibleName(QStringLiteral("确定"));
    m_cmdOK->setDefault(true);
    place(m_cmdOK, {4073, 1557, 1491, 362});
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    m_picIcon = new QLabel(this);
    m_picIcon->setObjectName(QStringLiteral("picIcon"));
    m_picIcon->setAccessibleName(QStringLiteral("程序图标"));
    const QPixmap icon(QStringLiteral(":/icons/lettrino-16.png"));
    m_picIcon->setPixmap(icon);
    place(m_picIcon, {240, 240, 300, 300});
    // The icon keeps its own size rather than the place's.
    if (!icon.isNull())
        m_picIcon->resize(icon.deviceIndependentSize().toSize());

    m_lblDisclaimer
        = addLabel("lblDisclaimer", QString::fromUtf8(kDisclaimer), {240, 1560, 3630, 825});
    m_lblVersion = addLabel("lblVersion", versionText(), {960, 720, 3885, 225});
    // The label shows major and minor only; the tooltip gives the whole file version.
    const QString fileVersion
        = QStringLiteral("文件版本 %1").arg(QString::fromUtf8(kVersionDisplay));
    m_lblVersion->setToolTip(fileVersion);
    m_lblVersion->setAccessibleDescription(fileVersion);
    m_lblTitle = addLabel("lblTitle", QString::fromUtf8(kTitle), {960, 120, 3885, 480});
    // Setting the colour without a group covers the active, inactive and disabled states. The
    // version label is left out and keeps its inherited colour.
    for (QLabel *label : {m_lblDisclaimer, m_lblTitle}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }

    // The ampersand makes S the shortcut key; the accessible name below leaves the marker out.
    m_cmdSysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
    m_cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    m_cmdSysInfo->setAccessibleName(QStringLiteral("系统信息"));
    // Enter on the focused button is its click, as in any dialog.
    m_cmdSysInfo->setAutoDefault(true);
    place(m_cmdSysInfo, {4073, 2028, 1491, 362});
    connect(m_cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });

    setTabOrder(m_cmdOK, m_cmdSysInfo);
    // The focus starts on the OK button, so Enter or Space closes the dialog at once.
    m_cmdOK->setFocus(Qt::OtherFocusReason);
}

// The members go before the QDialog base deletes the child widgets, so each geometry object is
// destroyed while its control still exists.
frmAbout::~frmAbout() = default;

void frmAbout::place(QWidget *control, const TwipsRect &rect)
{
    m_places.push_back(std::make_unique<TwipsGeometry>(control, rect));
}

QLabel *frmAbout::addLabel(const char *name, const QString &text, const TwipsRect &rect)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    // The accessible name is a copy made here; a later setText on the label would have to update
    // it too.
    label->setAccessibleName(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(label, rect);
    return label;
}

void frmAbout::StartSysInfo()
{
    if (startSysInfo())
        return;
    // The dialog is the parent, so exec holds it back until the message is dismissed, then returns
    // to it still open.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kProgramTitle),
                    QString::fromUtf8(kSysInfoUnavailable), QMessageBox::Ok, this);
    box.exec();
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Read at each paint rather than stored, so the lines follow the dialog's current scale.
    const TwipsScale scale = twipsScaleOf(this);
    for (const SeparatorLine &line : Line1) {
        painter.setPen(QPen(line.colour, line.widthPixels));
        painter.drawLine(scale.toPixelsX(line.x1), scale.toPixelsY(line.y1),
                         scale.toPixelsX(line.x2), scale.toPixelsY(line.y2));
    }
}

} // namespace lettrino
