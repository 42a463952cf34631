#include "QrScanner.h"

#include "BackKeys.h"
#include "BarButtonItem.h"
#include "Camera.h"
#include "Fonts.h"
#include "IconFont.h"
#include "Kits.h"
#include "Log.h"
#include "QrCodes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The room a caption of the picture dialog keeps on either side of its text, in points.
constexpr int CaptionRoom = 4;

// Frames are read at most this often; the ones between are only shown.
constexpr qint64 kDecodeIntervalMs = 150;

qint64 nowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

QPushButton *glyphButton(const QString &glyph, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(IconFont::glyph(glyph), parent);
    button->setFont(IconFont::font(18));
    button->setToolTip(tip);
    button->setFixedSize(48, 48);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// Shows the last frame, filling the area, under a square aiming frame; a QR glyph while there is
// no frame.
class QrScanner::Viewfinder final : public QWidget
{
public:
    explicit Viewfinder(QWidget *parent)
        : QWidget(parent)
    {
        setMinimumHeight(200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    void show(const QImage &frame)
    {
        m_frame = frame;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
        if (!m_frame.isNull()) {
            const QSize scaled = m_frame.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            const QRect target(
                QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, m_frame);
        } else {
            painter.setPen(QColor(0x90, 0x90, 0x90));
            painter.setFont(IconFont::font(std::max(24, std::min(width(), height()) / 3)));
            painter.drawText(rect(), Qt::AlignCenter,
                             IconFont::glyph(QStringLiteral("fa-qrcode")));
        }
        const int side = std::min(width(), height()) * 2 / 3;
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRect((width() - side) / 2, (height() - side) / 2, side, side), 8,
                                8);
    }

private:
    QImage m_frame;
};

QrScanner::QrScanner(const QString &cancelTitle, QWidget *parent)
    : ViewController(parent)
    , m_viewfinder(new Viewfinder(this))
    , m_message(new QLabel(this))
    , m_btnSwitch(glyphButton(QStringLiteral("fa-refresh"), QStringLiteral("دوربین دیگر"), this))
    , m_btnTorch(glyphButton(QStringLiteral("fa-bolt"), QStringLiteral("چراغ قوه"), this))
    , m_btnPicture(new QPushButton(QStringLiteral("باز کردن تصویر از فایل"), this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_viewfinder->setObjectName(QStringLiteral("viewfinder"));
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMinimumHeight(48);
    m_message->setContentsMargins(16, 0, 16, 0);
    // The app's face at a size that reads well.
    m_message->setFont(Fonts::appFont(13));
    m_btnPicture->setFont(Fonts::appFont(13));
    m_btnSwitch->setObjectName(QStringLiteral("btnSwitchCamera"));
    m_btnTorch->setObjectName(QStringLiteral("btnTorch"));
    m_btnTorch->setCheckable(true);
    m_btnPicture->setObjectName(QStringLiteral("btnPicture"));
    m_btnPicture->setMinimumHeight(44);
    m_btnPicture->setFocusPolicy(Qt::NoFocus);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->addWidget(m_btnSwitch);
    buttons->addWidget(m_btnPicture, 1);
    buttons->addWidget(m_btnTorch);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(12);
    layout->addWidget(m_viewfinder, 1);
    layout->addWidget(m_message);
    layout->addLayout(buttons);

    connect(m_btnSwitch, &QPushButton::clicked, this, [this] { switchCamera(); });
    connect(m_btnTorch, &QPushButton::clicked, this, [this] { toggleTorch(); });
    connect(m_btnPicture, &QPushButton::clicked, this, [this] { choosePictureFile(); });

    // The cancel item takes the back button's place: the owner decides what cancelling does.
    setLeftBarButtonItems({new BarButtonItem(cancelTitle, [this] { cancel(); })});
    setHidesBackButton(true);
    // The back keys do what the cancel item does.
    setBackAction([this] { cancel(); });
    setMessage(StartingText);
    updateButtons();
}

void QrScanner::loadKits()
{
    if (std::exchange(m_kitsLoaded, true))
        return;
    // What waits to be drawn (this screen, just shown) is drawn before the plug-ins load.
    if (isVisible())
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
    if (const auto factory =
            Kits::factory<Camera::Factory>(QStringLiteral("camera"), Camera::FactoryName)) {
        m_camera.reset(factory({[this](const QImage &frame) { frameArrived(frame); },
                                [this](const QString &why) { cameraFailed(why); }}));
    }
}

QrScanner::~QrScanner()
{
    if (m_camera)
        m_camera->release();
}

bool QrScanner::hasCamera() const
{
    return m_camera && m_camera->isInUse();
}

int QrScanner::cameraCount() const
{
    return m_camera ? m_camera->count() : 0;
}

std::optional<QString> QrScanner::decode(const QImage &picture)
{
    const QrCodes *codes = QrCodes::instance();
    return codes ? codes->read(picture) : std::nullopt;
}

void QrScanner::viewDidLoad()
{
    // Loading the kits' plug-ins holds the UI thread for a while the first time: the screen is
    // drawn first, in its starting state, and the scan starts on a later turn of the event loop.
    QMetaObject::invokeMethod(
        this, [this] { start(); }, Qt::QueuedConnection);
}

void QrScanner::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    if (m_pictureDialog)
        m_pictureDialog->setGeometry(rect());
}

void QrScanner::viewWillDisappear()
{
    // The camera rests while another screen covers this one; the scan stays as it is.
    if (m_camera)
        m_camera->stop();
}

void QrScanner::start()
{
    loadKits();
    if (!QrCodes::instance()) {
        // Nothing could read a code: neither the camera nor a picture is offered.
        m_btnPicture->hide();
        setMessage(Kits::QrMissingText);
        updateButtons();
        return;
    }
    m_scanning = true;
    if (!hasCamera()) {
        if (!m_camera)
            cameraFailed(QStringLiteral("no camera kit"));
        else if (cameraCount() == 0)
            cameraFailed(QStringLiteral("no camera"));
        else
            useCamera(0);
    } else {
        m_camera->start();
    }
}

void QrScanner::stop()
{
    m_scanning = false;
    if (m_camera)
        m_camera->stop();
}

void QrScanner::useCamera(int index)
{
    if (!m_camera || !m_camera->use(index))
        return;
    m_cameraIndex = index;
    setMessage(AimText);
    if (m_scanning)
        m_camera->start();
    updateButtons();
}

void QrScanner::cameraFailed(const QString &why)
{
    Log::write(QStringLiteral("QR scanner: camera unavailable (%1)").arg(why));
    if (m_camera)
        m_camera->release();
    setMessage(m_camera ? NoCameraText : Kits::CameraMissingText);
    updateButtons();
}

void QrScanner::frameArrived(const QImage &frame)
{
    // Frames that queued up while a frame was being read are only the latest one's past.
    const qint64 now = nowMs();
    if (!m_scanning || (m_lastDecodeMs >= 0 && now - m_lastDecodeMs < kDecodeIntervalMs))
        return;
    m_lastDecodeMs = now;
    processFrame(frame);
}

bool QrScanner::processFrame(const QImage &frame)
{
    m_viewfinder->show(frame);
    if (!m_scanning)
        return false;
    const std::optional<QString> text = decode(frame);
    if (!text)
        return false;
    stop();
    Log::write(QStringLiteral("QR scanner: read a code"));
    if (onResult)
        onResult(*text);
    return true;
}

QString QrScanner::pictureFilter()
{
    QString patterns = QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif");
    if (QImageReader::supportedImageFormats().contains("webp"))
        patterns += QStringLiteral(" *.webp");
    return QStringLiteral("تصویرها (%1)").arg(patterns);
}

void QrScanner::choosePictureFile()
{
    // Qt's own dialog, in Persian and right to left like the app.
    // The pictures folder where there is one, else the home folder (a folder that does not
    // exist would be taken for a file name); the places beside are those two alone.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const bool hasPictures = !pictures.isEmpty() && QFileInfo(pictures).isDir();
    // A sheet over this screen, under its bar, in the app's column (a window of its own would be
    // wider than a phone's column).
    auto *dialog =
        new QFileDialog(this, QStringLiteral("تصویر کد QR"), hasPictures ? pictures : home);
    dialog->setObjectName(QStringLiteral("pictureFileDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowFlags(Qt::Widget);
    dialog->setAutoFillBackground(true);
    dialog->setGeometry(rect());
    m_pictureDialog = dialog;
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setNameFilter(pictureFilter());
    dialog->setViewMode(QFileDialog::List);
    QList<QUrl> places{QUrl::fromLocalFile(home)};
    if (hasPictures && pictures != home)
        places.append(QUrl::fromLocalFile(pictures));
    dialog->setSidebarUrls(places);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("پوشه:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("نام فایل:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("نوع فایل:"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("باز کردن"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("انصراف"));
    // In the app's face, like the screen; the captions keep a little room beside their text, so
    // that the joined Persian letters are never cut at their edge.
    dialog->setFont(Fonts::appFont(11));
    for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        if (auto *caption = dialog->findChild<QLabel *>(QLatin1String(name))) {
            caption->setContentsMargins(CaptionRoom, 0, CaptionRoom, 0);
            caption->setMinimumWidth(caption->fontMetrics().boundingRect(caption->text()).width() +
                                     3 * CaptionRoom);
        }
    }
    const struct
    {
        const char *name;
        QString tip;
    } tips[] = {
        {"backButton", QStringLiteral("قبلی")},
        {"forwardButton", QStringLiteral("بعدی")},
        {"toParentButton", QStringLiteral("پوشهٔ بالاتر")},
        {"newFolderButton", QStringLiteral("پوشهٔ تازه")},
        {"listModeButton", QStringLiteral("فهرست")},
        {"detailModeButton", QStringLiteral("جزئیات")},
    };
    for (const auto &tip : tips) {
        if (auto *button = dialog->findChild<QWidget *>(QLatin1String(tip.name)))
            button->setToolTip(tip.tip);
    }
    // The patterns read left to right inside the right-to-left line (the dialog reads the
    // filter itself, not the shown text).
    if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < types->count(); ++i) {
            QString text = types->itemText(i);
            const qsizetype open = text.lastIndexOf(u'(');
            if (open > 0)
                text = text.left(open) + QChar(0x2066) + text.mid(open) + QChar(0x2069);
            types->setItemText(i, text);
        }
    }
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString &path) { scanPictureFile(path); });
    // The way back (Escape, the mouse's back button) closes the sheet as its cancel button.
    BackKeys::overlayWhileShown(dialog, [dialog] { dialog->reject(); });
    dialog->open();
    dialog->raise();
}

bool QrScanner::scanPictureFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        Log::write(QStringLiteral("QR scanner: %1 is not a picture (%2)")
                       .arg(path, reader.errorString()));
        setMessage(UnreadableText);
        return false;
    }
    const bool wasScanning = m_scanning;
    m_scanning = true; // a picture chosen by the customer is read even after a result
    if (processFrame(picture))
        return true;
    m_scanning = wasScanning;
    setMessage(NoCodeText);
    return false;
}

void QrScanner::cancel()
{
    stop();
    if (onCancel)
        onCancel();
}

void QrScanner::switchCamera()
{
    const int count = cameraCount();
    if (count > 1)
        useCamera((m_cameraIndex + 1) % count);
}

void QrScanner::toggleTorch()
{
    if (!m_camera || !m_camera->hasTorch())
        return;
    const bool on = !m_camera->isTorchOn();
    m_camera->setTorchOn(on);
    m_btnTorch->setChecked(on);
}

QString QrScanner::message() const
{
    return m_message->text();
}

void QrScanner::setMessage(const QString &text)
{
    m_message->setText(text);
}

void QrScanner::updateButtons()
{
    m_btnSwitch->setVisible(hasCamera() && cameraCount() > 1);
    m_btnTorch->setVisible(hasCamera() && m_camera->hasTorch());
}

} // namespace platform
