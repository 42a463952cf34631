#pragma once

#include <QJsonValue>
#include <QStringList>
#include <QWidget>

class DownPicker;
class QLabel;
class QLineEdit;

// One attribute of the variation chooser: its name and a field whose option picker offers the
// attribute's options. Every change of the picker tells the chooser (propertySelected) which
// option (by its slug) is chosen now, or that none is.
class CVVarPrd final : public QWidget
{
    Q_OBJECT
public:
    explicit CVVarPrd(QWidget *parent = nullptr);

    void setupEditText(const QJsonValue &attribute, int pIndex);
    // Fills arr_names and arr_slugs from the attribute's options; gives the names.
    QStringList getProperties(const QJsonValue &attribute);
    // The picker's value-changed action.
    void selectPicker();

    [[nodiscard]] int parent_index() const { return m_parentIndex; }
    [[nodiscard]] QStringList arr_names() const { return m_arrNames; }
    [[nodiscard]] QStringList arr_slugs() const { return m_arrSlugs; }
    [[nodiscard]] DownPicker *VPicker() const { return m_picker; }
    [[nodiscard]] QLabel *lblTitle() const { return m_lblTitle; }
    [[nodiscard]] QLineEdit *txtVariable() const { return m_txtVariable; }

signals:
    // The option chosen for the attribute at index (the empty slug for none).
    void propertySelected(int index, const QString &selectedSlug);

private:
    int m_parentIndex = -1;
    QStringList m_arrNames;
    QStringList m_arrSlugs;
    DownPicker *m_picker = nullptr;
    QLabel *m_lblTitle;
    QLineEdit *m_txtVariable;
};
