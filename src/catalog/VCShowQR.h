#pragma once

#include <platform/ViewController.h>

#include <QString>

namespace platform {
class ImageView;
} // namespace platform

// A product's share address as a QR code, drawn anew each time the screen appears.
class VCShowQR final : public platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QString data READ data WRITE setData)
public:
    explicit VCShowQR(QWidget *parent = nullptr);

    void setData(const QString &data) { m_data = data; }
    [[nodiscard]] QString data() const { return m_data; }
    [[nodiscard]] platform::ImageView *imgQR() const { return m_imgQR; }

protected:
    void viewDidAppear() override;

private:
    QString m_data;
    platform::ImageView *m_imgQR;
};
