#pragma once

#include "CVBanner.h"

// One wide picture of the main page (W by W/3) with an optional caption. The main-page block
// itself is the banner entry, with "action" in place of "type".
class CV1Banner final : public CVBanner
{
    Q_OBJECT
public:
    explicit CV1Banner(QWidget *parent = nullptr);

    // Shows the block; false (logged) when its "value" is of a kind no action can take.
    bool setData(const QJsonObject &block);

    // The tap on the picture.
    void click_b1();
    // Runs the action code with the caption's current text as the title.
    void doAction(int code, const QJsonValue &value);
    using CVBanner::doAction;

    [[nodiscard]] QJsonObject dic_data() const { return m_dicData; }
    [[nodiscard]] platform::ImageView *img1() const { return img(1); }
    [[nodiscard]] QLabel *lbl1() const { return lbl(1); }

private:
    QJsonObject m_dicData;
};
