#pragma once

#include "ViewController.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace platform {

class Camera;

// A screen that reads QR codes (and no other kind of code): frames of the camera (the camera
// kit's plug-in, see Kits), decoded by
// zxing-cpp on the main thread while the scan runs. The screen shows itself at once, saying that
// the camera is starting (StartingText); the kits' plug-ins are loaded and the scan starts on a
// later turn of the event loop, once the screen is drawn. The scan stops after the first code it
// reads, which goes to onResult. The bar's cancel item (titled as
// given) goes to onCancel; the screen does not close itself. Buttons switch between cameras and
// turn the torch on and off where the camera has one.
//
// A machine without a camera (or whose camera fails) says so and offers to open a picture file,
// which is read the same way; so does the picture button on any machine. Without the camera
// plug-in the screen says that instead (Kits::CameraMissingText). A picture without a
// code says so and the scan goes on.
class QrScanner final : public ViewController
{
    Q_OBJECT
public:
    static inline const QString NoCameraText =
        QStringLiteral("دوربینی در دسترس نیست. می‌توانید "
                       "تصویر کد QR را از یک فایل باز "
                       "کنید.");
    static inline const QString NoCodeText = QStringLiteral("در این تصویر کد QR پیدا نشد.");
    static inline const QString UnreadableText =
        QStringLiteral("این فایل تصویر خوانده نشد. تصویر دیگری انتخاب کنید.");
    static inline const QString AimText = QStringLiteral("کد QR را درون کادر بگیرید.");
    static inline const QString StartingText = QStringLiteral("در حال آماده شدن دوربین…");

    explicit QrScanner(const QString &cancelTitle, QWidget *parent = nullptr);
    ~QrScanner() override;

    // The picture file chooser's filter: «تصویرها» and the patterns of the pictures read.
    [[nodiscard]] static QString pictureFilter();

    // The text of the QR code in the picture, if there is one.
    [[nodiscard]] static std::optional<QString> decode(const QImage &picture);

    // Receives the text of the first code read.
    std::function<void(const QString &text)> onResult;
    // Told when the customer cancels.
    std::function<void()> onCancel;

    // Starts the scan (the kits are loaded first if they are not yet).
    void start();
    void stop();
    [[nodiscard]] bool isScanning() const { return m_scanning; }
    // A frame of the camera (or any picture): shown, and read while the scan runs. True when it
    // ended the scan.
    bool processFrame(const QImage &frame);
    // The picture file chooser (it does not block); a chosen picture is read.
    void choosePictureFile();
    // Reads a picture file as a frame; a file that is not a picture, or a picture without a
    // code, is reported on the screen.
    bool scanPictureFile(const QString &path);
    void cancel();

    [[nodiscard]] bool hasCamera() const;
    void switchCamera();
    void toggleTorch();

    // What the screen tells the customer now.
    [[nodiscard]] QString message() const;
    [[nodiscard]] QPushButton *pictureButton() const { return m_btnPicture; }
    [[nodiscard]] QPushButton *switchCameraButton() const { return m_btnSwitch; }
    [[nodiscard]] QPushButton *torchButton() const { return m_btnTorch; }

protected:
    void viewDidLoad() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Viewfinder;

    void loadKits();
    void useCamera(int index);
    void cameraFailed(const QString &why);
    void frameArrived(const QImage &frame);
    [[nodiscard]] int cameraCount() const;
    void setMessage(const QString &text);
    void updateButtons();

    bool m_scanning = false;
    bool m_kitsLoaded = false;
    int m_cameraIndex = -1;
    std::unique_ptr<Camera> m_camera; // null without the camera plug-in
    qint64 m_lastDecodeMs = -1;

    Viewfinder *m_viewfinder = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_btnSwitch = nullptr;
    QPushButton *m_btnTorch = nullptr;
    QPushButton *m_btnPicture = nullptr;
    QPointer<QWidget> m_pictureDialog; // the picture file sheet while it is open
};

} // namespace platform
