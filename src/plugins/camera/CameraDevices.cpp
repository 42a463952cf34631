// The camera plug-in: the machine's cameras on QtMultimedia for platform::QrScanner.
#include <platform/Camera.h>

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {

using platform::Camera;

// Serves one camera at a time through a single capture session and video sink, both made on the
// first use() and kept to the end. use() swaps the camera, start() and stop() run it, and frames
// and errors go to the host.
class CameraDevices final : public Camera
{
public:
    explicit CameraDevices(const Host &host)
        : m_host(host)
    {
    }

    ~CameraDevices() override { release(); }

    int count() const override { return int(QMediaDevices::videoInputs().size()); }

    bool use(int index) override
    {
        const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
        if (index < 0 || index >= cameras.size())
            return false;
        // The session and sink are made once and reused by later use() calls, so the frame
        // connection is also made only once.
        if (!m_session) {
            m_session = std::make_unique<QMediaCaptureSession>();
            m_sink = std::make_unique<QVideoSink>();
            m_session->setVideoSink(m_sink.get());
            // Frames come from the camera's thread; they are handled on the main thread.
            QObject::connect(
                m_sink.get(), &QVideoSink::videoFrameChanged, m_sink.get(),
                [this](const QVideoFrame &frame) { m_host.frameArrived(frame.toImage()); },
                Qt::QueuedConnection);
        }
        // The previous camera is dropped before the new one is made. A newly chosen camera does
        // not run until start().
        release();
        m_camera = new QCamera(cameras.at(index));
        // The connection lives with the camera, so its errors stop reaching the host once
        // release() disconnects or deletes it.
        QObject::connect(m_camera, &QCamera::errorOccurred, m_camera,
                         [this](QCamera::Error, const QString &text) { m_host.failed(text); });
        m_session->setCamera(m_camera);
        return true;
    }

    void release() override
    {
        if (!m_camera)
            return;
        // Disconnecting first means that stopping the camera can no longer report a failure to the
        // host.
        m_camera->disconnect();
        m_camera->stop();
        if (m_session)
            m_session->setCamera(nullptr);
        m_camera->deleteLater(); // it may be reporting right now
        m_camera = nullptr;
    }

    bool isInUse() const override { return m_camera != nullptr; }
    void start() override
    {
        if (m_camera)
            m_camera->start();
    }
    void stop() override
    {
        if (m_camera)
            m_camera->stop();
    }
    bool hasTorch() const override
    {
        return m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn);
    }
    bool isTorchOn() const override
    {
        return m_camera && m_camera->torchMode() == QCamera::TorchOn;
    }
    void setTorchOn(bool on) override
    {
        // With no camera or no torch the call does nothing, so isTorchOn() stays false.
        if (hasTorch())
            m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    }

private:
    Host m_host;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QMediaCaptureSession> m_session; // goes before the sink it feeds
    QPointer<QCamera> m_camera;
};

} // namespace

extern "C" Q_DECL_EXPORT Camera *storefront_camera(const Camera::Host &host)
{
    return new CameraDevices(host);
}
