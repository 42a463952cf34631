#pragma once

#include "FormElementView.h"

#include <QPointer>

class QLabel;
class QPushButton;
namespace platform {
class NavigationController;
}

// A point on a map ("map"): the point as "latitude,longitude" (six decimals, a dot as the
// decimal separator whatever the locale) and a button that opens the map picker, when
// "active" is "1", on the navigation controller the form gives it. The picker reports the
// point back with setLocation.
class FeMap final : public FormElementView
{
    Q_OBJECT
public:
    explicit FeMap(QWidget *parent = nullptr);

    void setup(const QJsonObject &element) override;
    [[nodiscard]] QString getValue() const override;
    [[nodiscard]] bool isReqValid() const override;

    void setNavigationController(platform::NavigationController *navigation);
    // Opens the map picker at the element's point.
    void click();
    // Sets the point (the text is the picker's tag and is not used).
    void setLocation(const QString &tag, double lat, double lang);

    [[nodiscard]] double lat() const { return m_lat; }
    [[nodiscard]] double lang() const { return m_lang; }
    [[nodiscard]] QLabel *lblValue() const { return m_lblValue; }
    [[nodiscard]] QPushButton *button() const { return m_button; }

    // "%f,%f" of a point, with a dot whatever the locale.
    [[nodiscard]] static QString pointText(double lat, double lang);

private:
    void showValue();

    double m_lat = 0;
    double m_lang = 0;
    QString m_value;
    QPointer<platform::NavigationController> m_navigation;
    QLabel *m_lblValue = nullptr;
    QPushButton *m_button = nullptr;
};
