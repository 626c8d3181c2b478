/*
 * Builds the settings page as a fixed pixel layout: the constructor creates the controls, gives
 * them starting captions and places them, with no layout manager. Two local helpers make the group
 * boxes and sunken panels, and Qt's parent-child ownership frees them with the page. Because
 * positions are fixed, Fit_captions makes room afterwards for captions wider than their controls;
 * it reads sizes the constructor has set, so it runs after all placing. Tab_order only lists the
 * controls for a caller and changes no focus chain itself.
 */
#include "settings_page.h"

#include "look.h"
#include "radio_group.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

QGroupBox* Make_group(QWidget* parent, const char* name, const QString& caption, const QFont& font)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    group->setFont(font);
    return group;
}

QFrame* Make_panel(QWidget* parent, const char* name, const QFont& font)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFont(font);
    // For a plain panel the frame width equals the line width, so the 2 set below is what
    // Fit_captions gets back from frameWidth().
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    Set_panel_colour(panel, colours::clBtnFace);
    return panel;
}

}  // namespace

// Coordinates are relative to each control's parent, so moving a group box carries its labels
// along, but not the edit boxes that belong to the page.
Settings_page::Settings_page(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet1");
    setFont(Gothic(13));
    const QFont field = Gothic(15, true);

    // Group boxes first: the edit boxes are the page's own children, laid over them.
    GroupBox1 = Make_group(this, "GroupBox1", tr("到着率λ"), Gothic(13, true));
    Place(GroupBox1, 24, 24, 257, 121);
    // The number is only a starting text; nothing in this class recalculates it when a field
    // changes.
    Label10 = Make_label(GroupBox1, "Label10", "1.250", Gothic(12));
    Place(Label10, 198, 100, 40, 14);
    Label21 = Make_label(GroupBox1, "Label21", tr("モデル"), Gothic(13));
    Place(Label21, 16, 32, 60, 15);
    Label22 = Make_label(GroupBox1, "Label22", tr("（r=1:指数分布）"), Gothic(13));
    Place(Label22, 16, 72, 110, 15);
    Label2 = Make_label(GroupBox1, "Label2", "λ", Gothic(12, true));
    Place(Label2, 134, 80, 30, 14);
    Label23 = Make_label(GroupBox1, "Label23", tr("ｒ"), Gothic(15, true));
    Place(Label23, 138, 38, 20, 17);
    Label19 = Make_label(GroupBox1, "Label19", tr("アーラン分布"), Gothic(13));
    Place(Label19, 24, 56, 90, 15);

    GroupBox3 = Make_group(this, "GroupBox3", tr("サービス率μ"), Gothic(13, true));
    Place(GroupBox3, 24, 160, 257, 201);
    Label8 = Make_label(GroupBox3, "Label8", "Min.", Gothic(13, true));
    Place(Label8, 142, 120, 40, 15);
    Label9 = Make_label(GroupBox3, "Label9", "Max.", Gothic(13, true));
    Place(Label9, 142, 166, 40, 15);
    Label13 = Make_label(GroupBox3, "Label13", "2.857", Gothic(12));
    Place(Label13, 199, 184, 40, 14);
    Label12 = Make_label(GroupBox3, "Label12", "6.666", Gothic(12));
    Place(Label12, 199, 137, 40, 14);
    Label11 = Make_label(GroupBox3, "Label11", "4.000", Gothic(12));
    Place(Label11, 199, 88, 40, 14);
    Label20 = Make_label(GroupBox3, "Label20", tr("ｋ"), Gothic(15, true));
    Place(Label20, 142, 34, 20, 17);
    Label24 = Make_label(GroupBox3, "Label24", "μ", Gothic(13));
    Place(Label24, 140, 72, 30, 15);
    GroupBox2 = Make_group(GroupBox3, "GroupBox2", tr("モデル"), Gothic(13));
    Place(GroupBox2, 16, 24, 113, 161);
    // Starts at 13; the loop below tries 12, 11 and 10 in turn and stops once the text fits in 97
    // pixels (113 wide, 10 to the left, 6 spare). At 10 it stops whether or not the text fits.
    Label14 = Make_label(GroupBox2, "Label14", tr("（k=1:指数分布）"), Gothic(13));
    Place(Label14, 10, 56, 103, 15);
    // Clear of the group's frame in either language: a longer caption takes a smaller type.
    for (int pixels = 12; pixels >= 10 && Label14->sizeHint().width() > 113 - 10 - 6; --pixels)
        Label14->setFont(Gothic(pixels));
    // The three radio buttons share GroupBox2 as parent, which is what makes Qt treat them as one
    // exclusive set.
    RadioButton1 = Make_radio(GroupBox2, "RadioButton1", tr("アーラン分布"), Gothic(12, true));
    Place(RadioButton1, 8, 32, 103, 17);
    RadioButton2 = Make_radio(GroupBox2, "RadioButton2", tr("一様分布"), Gothic(13));
    Place(RadioButton2, 8, 80, 95, 17);
    RadioButton3 = Make_radio(GroupBox2, "RadioButton3", tr("一定分布"), Gothic(13));
    Place(RadioButton3, 8, 128, 95, 17);

    GroupBox4 = Make_group(this, "GroupBox4", "", Gothic(12, true));
    Place(GroupBox4, 312, 24, 257, 121);
    Label1 = Make_label(GroupBox4, "Label1", tr("窓口数　   s "), Gothic(12, true));
    Place(Label1, 15, 33, 90, 14);
    Label4 = Make_label(GroupBox4, "Label4", tr("終了時刻　T"), Gothic(12, true));
    Place(Label4, 15, 64, 90, 14);
    Label15 = Make_label(GroupBox4, "Label15", tr("最大系内数N"), Gothic(12, true));
    Place(Label15, 15, 98, 90, 14);
    Edit1 = Make_edit(GroupBox4, "Edit1", field);
    Place(Edit1, 112, 26, 57, 23);
    Edit6 = Make_edit(GroupBox4, "Edit6", field);
    Place(Edit6, 112, 56, 57, 23);
    Edit8 = Make_edit(GroupBox4, "Edit8", field);
    Place(Edit8, 112, 86, 57, 23);
    CheckBox2 = Make_check(GroupBox4, "CheckBox2", tr("無限大"), Gothic(13, true));
    Place(CheckBox2, 176, 90, 75, 17);

    // The order of the two captions fixes the index: 0 is customers per time unit, 1 is time per
    // customer. Swapping them would reverse the meaning of the index.
    RadioGroup2 = new Radio_group(tr("単位 ( t =Sec/Min/Hour/Day )"),
                                  {tr(" （人/t）"), tr(" （t/人）")}, 2, this);
    RadioGroup2->setObjectName("RadioGroup2");
    RadioGroup2->setFont(Gothic(12, true));
    RadioGroup2->Set_item_index(0);
    Place(RadioGroup2, 312, 160, 257, 49);

    Panel2 = Make_panel(this, "Panel2", Gothic(12, true));
    Place(Panel2, 312, 216, 257, 57);
    // Label3, Label26 and Label17 stand side by side at x 120, 144 and 184 and read together as
    // M/M/s(∞), so each part can change alone.
    Label3 = Make_label(Panel2, "Label3", "M/", Gothic(16, true));
    Place(Label3, 120, 30, 26, 18);
    Label5 = Make_label(Panel2, "Label5", tr("アーランサービス"), Gothic(13, true));
    Place(Label5, 104, 8, 120, 15);
    Label16 = Make_label(Panel2, "Label16", tr("行列無限大"), Gothic(13, true));
    Place(Label16, 32, 32, 80, 15);
    Label17 = Make_label(Panel2, "Label17", "(∞)", Gothic(15, true));
    Place(Label17, 184, 30, 40, 18);
    Label25 = Make_label(Panel2, "Label25", tr("指数到着、"), Gothic(13, true));
    Place(Label25, 40, 8, 66, 15);
    Label26 = Make_label(Panel2, "Label26", "M/s", Gothic(16, true));
    Place(Label26, 144, 30, 40, 18);

    Panel1 = Make_panel(this, "Panel1", Gothic(12, true));
    Place(Panel1, 312, 280, 257, 81);
    Label6 = Make_label(Panel1, "Label6", tr("ρ=λ/(μ・s)  "), Gothic(12, true));
    Place(Label6, 134, 18, 100, 14);
    Label7 = Make_label(Panel1, "Label7", "0.800", Gothic(16, true));
    Place(Label7, 168, 42, 60, 18);
    Button2 = new QPushButton(tr("トラフィック密度"), Panel1);
    Button2->setObjectName("Button2");
    Button2->setFont(Gothic(12, true));
    Place(Button2, 16, 8, 110, 33);
    CheckBox1 = Make_check(Panel1, "CheckBox1", tr("ρ>1でもシミュレート"), Gothic(12, true));
    Place(CheckBox1, 16, 52, 160, 17);

    // From here the positions are in page coordinates. Edit2 at (190, 96) lies at (166, 72) inside
    // GroupBox1, whose corner is (24, 24), next to the λ label. Created after the groups, these
    // boxes stack above them; a group that moves needs its boxes moved by the same amount.
    Edit2 = Make_edit(this, "Edit2", field);
    Place(Edit2, 190, 96, 57, 23);
    Edit3 = Make_edit(this, "Edit3", field);
    Place(Edit3, 196, 224, 53, 23);
    Edit9 = Make_edit(this, "Edit9", field);
    Place(Edit9, 190, 56, 57, 23);
    Edit10 = Make_edit(this, "Edit10", field);
    Place(Edit10, 196, 186, 53, 23);
    Edit4 = Make_edit(this, "Edit4", field);
    Place(Edit4, 196, 272, 53, 23);
    Edit7 = Make_edit(this, "Edit7", field);
    Place(Edit7, 196, 316, 53, 23);

    // Uniform bounds and the capacity wait for their model.
    Set_field(Edit4, false);
    Set_field(Edit7, false);
    Set_field(Edit8, false);
    Fit_captions();
}

// Handles the two names on Panel2 as a pair, since widening one could cover the other, then widens
// the remaining labels and buttons one by one. The pair returns to its standard places when both
// texts fit again; the others keep any width they have gained.
void Settings_page::Fit_captions()
{
    // Panel2's first line: the arrivals' name, then the service's name.
    const int arrivals = Label25->sizeHint().width(), service = Label5->sizeHint().width();
    const int room = Panel2->width() - 2 * Panel2->frameWidth();
    // 64 pixels lie between the standard left edges, 40 and 104, and 120 is the service label's
    // standard width.
    if (arrivals <= 104 - 40 && service <= 120) {
        Place(Label25, 40, 8, 66, 15);
        Place(Label5, 104, 8, 120, 15);
    } else {
        // Moves the pair left only as far as needed, never past 2 pixels inside the frame. With
        // room 253, arrivals 90 and service 140, left is 253 - 90 - 140 - 4 = 19, and the service
        // name starts at 19 + 90 + 2 = 111 and ends at 251.
        const int left = std::max(Panel2->frameWidth() + 2, std::min(40, room - arrivals - service - 4));
        Place(Label25, left, 8, std::max(66, arrivals), 15);
        Place(Label5, std::max(104, left + arrivals + 2), 8, std::max(120, service), 15);
    }

    // The search is recursive, so it also reaches controls in nested groups such as GroupBox2.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control == Label25 || control == Label5) continue;
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
        const int wanted = control->sizeHint().width();
        if (wanted <= control->width()) continue;
        // Space up to 2 pixels short of the parent's right edge; neighbours on the same line are
        // not considered.
        const int inside = control->parentWidget()->width() - control->x() - 2;
        // The inner max keeps a control from shrinking. Label14 has 113 - 10 - 2 = 101 pixels
        // inside its group but is 103 wide, so it stays at 103. CheckBox2, 75 wide at x 176 in a
        // 257 wide group, can grow to 79 at most.
        control->resize(std::min(wanted, std::max(control->width(), inside)), control->height());
    }
}

QList<QWidget*> Settings_page::Tab_order() const
{
    // This order is not the one on screen: Edit2 comes before Edit9, which sits above it, and
    // Edit3 before Edit10.
    QList<QWidget*> order{Edit2, Edit3, Edit9, Edit10, Edit4, Edit7, RadioButton1, RadioButton2, RadioButton3,
                          Button2, CheckBox1};
    // The group's buttons are added singly, as the focus goes to them and not to the surrounding
    // box.
    for (QAbstractButton* item : RadioGroup2->Buttons()) order.append(item);
    order.append({Edit1, Edit6, Edit8, CheckBox2});
    return order;
}
