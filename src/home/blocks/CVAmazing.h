#pragma once

#include "CVOtherProduct.h"

namespace platform {
class Timer;
} // namespace platform

// The special-offer block: a titled row of the products the block carries, with an hours,
// minutes and seconds countdown that starts from "pic" minus "action" seconds each time the
// block is built and ticks every second. The countdown belongs to the block: it stops when the
// block goes, and when it reaches zero.
class CVAmazing final : public CVOtherProduct
{
    Q_OBJECT
public:
    // poffset is not used.
    explicit CVAmazing(int poffset, QWidget *parent = nullptr);

    // Title, products and countdown. Without whole numbers "action" and "pic" the block shows
    // no countdown (logged).
    void setupList(const QJsonObject &block) override;

    // One tick: a second less, shown as hours, minutes and seconds.
    void calcTime();

    [[nodiscard]] qint64 remain_time() const { return m_remainTime; }
    [[nodiscard]] QLabel *lbl_h() const { return m_lblH; }
    [[nodiscard]] QLabel *lbl_m() const { return m_lblM; }
    [[nodiscard]] QLabel *lbl_s() const { return m_lblS; }
    [[nodiscard]] bool isCountingDown() const;

protected:
    [[nodiscard]] QString blockName() const override;

private:
    qint64 m_remainTime = 0;
    QLabel *m_lblH = nullptr;
    QLabel *m_lblM = nullptr;
    QLabel *m_lblS = nullptr;
    platform::Timer *m_timer = nullptr;
};
