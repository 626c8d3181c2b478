// The window's colours and faces, and small helpers that build its controls
// from the controls table.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QWidget;

// The window's named colours (the core's Q_colour clBlue is the same blue).
namespace colours {
inline const QColor clBtnFace(0xF0, 0xF0, 0xF0);
inline const QColor clWindow(0xFF, 0xFF, 0xFF);
inline const QColor clWhite(0xFF, 0xFF, 0xFF);
inline const QColor clRed(0xFF, 0x00, 0x00);
inline const QColor clLime(0x00, 0xFF, 0x00);
inline const QColor clBlue(0x00, 0x00, 0xFF);
inline const QColor clWindowText(0x00, 0x00, 0x00);
inline const QColor clInactiveCaption(0xBF, 0xCD, 0xDB);  // the batch page's greyed look
inline const QColor clInactiveCaptionText(0x00, 0x00, 0x00);
}  // namespace colours

// A proportional Japanese Gothic face (the window) and Mincho face (the charts);
// fontconfig falls back to any Japanese-capable face where these are missing.
QFont Gothic(int pixels, bool bold = false);
QFont Mincho(int pixels, bool bold = false);

// Places a child at its position in the parent, in pixels.
void Place(QWidget* widget, int left, int top, int width, int height);

QLabel* Make_label(QWidget* parent, const char* name, const QString& caption, const QFont& font);

// An edit box, check box or radio button named as its row of the controls
// table and holding that row's default.
QLineEdit* Make_edit(QWidget* parent, const char* name, const QFont& font);
QCheckBox* Make_check(QWidget* parent, const char* name, const QString& caption, const QFont& font);
QRadioButton* Make_radio(QWidget* parent, const char* name, const QString& caption, const QFont& font);

// Keeps the whole text of an edit box in view: while it is wider than the box
// its type shrinks as far as needed, and comes back when it fits again.
// Make_edit does this for every box it makes.
void Keep_text_in_view(QLineEdit* edit);

// An edit box switched on (clWindow) or off (clBtnFace).
void Set_field(QLineEdit* edit, bool on);
// The colour of an edit box's field (Base) and of a panel (Window).
QColor Field_colour(const QLineEdit* edit);
void Set_panel_colour(QWidget* panel, const QColor& colour);
QColor Panel_colour(const QWidget* panel);
