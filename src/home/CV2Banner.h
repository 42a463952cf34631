#pragma once

#include "CVBanner.h"

// Two pictures side by side (W by W/2); "value" is the JSON text of an object whose
// "banner2" list holds the banner entries shown.
class CV2Banner final : public CVBanner
{
    Q_OBJECT
public:
    explicit CV2Banner(QWidget *parent = nullptr);

    // Shows the block; false (logged) when it cannot be shown.
    bool setData(const QJsonObject &block);

    void click1() { clickTile(1); }
    void click2() { clickTile(2); }
};
