#include "look.h"

#include "controls.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <stdexcept>

namespace {

const Control_row& Row(const char* name)
{
    const Control_row* row = Find_control(name);
    if (!row) throw std::logic_error(std::string("no such control: ") + name);
    return *row;
}

QFont Face(const QStringList& families, int pixels, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont Gothic(int pixels, bool bold)
{
    return Face({"ＭＳ Ｐゴシック", "IPAPGothic", "IPAGothic", "Noto Sans CJK JP"}, pixels, bold);
}

QFont Mincho(int pixels, bool bold)
{
    return Face({"ＭＳ Ｐ明朝", "IPAPMincho", "IPAMincho", "IPAPGothic", "Noto Serif CJK JP"}, pixels, bold);
}

void Place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
}

QLabel* Make_label(QWidget* parent, const char* name, const QString& caption, const QFont& font)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(font);
    return label;
}

QLineEdit* Make_edit(QWidget* parent, const char* name, const QFont& font)
{
    auto* edit = new QLineEdit(QString::fromUtf8(Row(name).default_text), parent);
    edit->setObjectName(name);
    edit->setFont(font);
    Set_field(edit, true);
    Keep_text_in_view(edit);
    return edit;
}

namespace {

// The width an edit box has for its text: inside its frame, the line edit's
// own margin of 2 pixels each side and the cursor.
int Text_room(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
}

// The box's own type if the text fits, else the largest smaller size at which
// it does (not below 6 pixels).
void Fit_text(QLineEdit* edit, const QFont& own)
{
    QFont font = own;
    // A face given in points has its size in pixels only as drawn.
    const int own_pixels = own.pixelSize() > 0 ? own.pixelSize() : QFontInfo(own).pixelSize();
    for (int pixels = own_pixels; pixels >= 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(edit->text()) <= Text_room(edit)) break;
    }
    if (font != edit->font()) edit->setFont(font);
}

class Text_fit : public QObject {
public:
    Text_fit(QLineEdit* edit) : QObject(edit), edit(edit), own(edit->font())
    {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { Fit_text(this->edit, own); });
        Fit_text(edit, own);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) Fit_text(edit, own);
        return false;
    }

private:
    QLineEdit* edit;
    QFont own;  // the box's type when its text fits
};

}  // namespace

void Keep_text_in_view(QLineEdit* edit) { new Text_fit(edit); }

QCheckBox* Make_check(QWidget* parent, const char* name, const QString& caption, const QFont& font)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setFont(font);
    box->setChecked(std::string(Row(name).default_text) == "1");
    return box;
}

QRadioButton* Make_radio(QWidget* parent, const char* name, const QString& caption, const QFont& font)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setFont(font);
    button->setChecked(std::string(Row(name).default_text) == "1");
    return button;
}

void Set_field(QLineEdit* edit, bool on)
{
    edit->setEnabled(on);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, on ? colours::clWindow : colours::clBtnFace);  // every state, disabled included
    edit->setPalette(palette);
}

QColor Field_colour(const QLineEdit* edit)
{
    return edit->palette().color(QPalette::Base);
}

void Set_panel_colour(QWidget* panel, const QColor& colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

QColor Panel_colour(const QWidget* panel)
{
    return panel->palette().color(QPalette::Window);
}
