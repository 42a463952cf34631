#pragma once

#include "CVBanner.h"

// Four pictures in two rows (W by W); "value" is the JSON text of an object whose
// "banner4" list holds the banner entries shown.
class CV4Banner final : public CVBanner
{
    Q_OBJECT
public:
    explicit CV4Banner(QWidget *parent = nullptr);

    // Shows the block; false (logged) when it cannot be shown.
    bool setData(const QJsonObject &block);

    void click1() { clickTile(1); }
    void click2() { clickTile(2); }
    void click3() { clickTile(3); }
    void click4() { clickTile(4); }
};
