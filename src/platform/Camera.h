#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace platform {

// The cameras of the machine, from the camera plug-in (QtMultimedia), as the QR scanner uses
// them: one camera in use at a time, its frames handed over on the main thread.
class Camera
{
public:
    struct Host
    {
        // A frame of the camera in use, on the main thread.
        std::function<void(const QImage &frame)> frameArrived;
        // The camera in use failed (the text says why, for the log).
        std::function<void(const QString &why)> failed;
    };

    // The plug-in's factory ("storefront_camera").
    using Factory = Camera *(*)(const Host &host);
    static constexpr const char *FactoryName = "storefront_camera";

    virtual ~Camera() = default;

    // How many cameras the machine has now.
    [[nodiscard]] virtual int count() const = 0;
    // Puts that camera in use (stopped), in place of the one before; false for no such camera.
    virtual bool use(int index) = 0;
    // Gives up the camera in use.
    virtual void release() = 0;
    [[nodiscard]] virtual bool isInUse() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool hasTorch() const = 0;
    [[nodiscard]] virtual bool isTorchOn() const = 0;
    virtual void setTorchOn(bool on) = 0;
};

} // namespace platform
