#pragma once

#include "CVBanner.h"

// Three pictures of the main page: a tall one beside two stacked ones, the tall one on the
// right in the right-hand arrangement and on the left otherwise. "value" is the JSON text of
// an object whose "banner4" list holds the banner entries shown.
class CV3Banner final : public CVBanner
{
    Q_OBJECT
public:
    explicit CV3Banner(bool isRight, QWidget *parent = nullptr);

    // Shows the block; false (logged) when it cannot be shown.
    bool setData(const QJsonObject &block);

    [[nodiscard]] bool isRightB() const { return m_isRightB; }

    void click1() { clickTile(1); }
    void click2() { clickTile(2); }
    void click3() { clickTile(3); }

private:
    bool m_isRightB;
};
