#pragma once

#include <platform/CollectionView.h>

class QLabel;

// A row of the downloads list: a file's name, with a download glyph.
class CellDownload final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellDownload(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *lbl_name() const { return m_lblName; }

private:
    QLabel *m_lblName;
};
