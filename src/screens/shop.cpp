// The shop: the energy gun for 60 coins, and a shield that is listed but
// never sold. Purchases live in memory until the game next saves.
#include <string>
#include <string_view>

#include "screens/screens.h"
#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"

namespace kf {
namespace {

constexpr int price = 60;
constexpr Attr refused = 0x4;

constexpr std::string_view coins_short = "金币不足,购买失败!";

Attr title_colour(bool owned) {
    return owned ? 0xB : 0x8;
}

// A label in the plain colour, its value in its own, and the line's end.
void labelled(Terminal& console, std::string_view label, Attr colour, std::string_view value) {
    put(console, 0x7, tr(label));
    say(console, colour, tr(value));
}

void draw_shop(Terminal& console) {
    cls(console);
    logo(console);
    say(console, 0x9, tr("阿棠的良心商店-童叟无欺"));
    put(console, 0x7, tr("温馨提示:阿棠的商店绝对"));
    put(console, 0xD, tr("非常非常良心且便宜"));
    say(console, 0x7, tr(",不骗人\nps:你购买的商品只有在标注的适用关卡中才能使用!"));
    say(console, 0x6, fill(tr("剩余金币:{}"), {std::to_string(coins())}));
    console.write("\n");
    say(console, title_colour(has_gun()), tr("商品1:[能量弹枪]"));
    labelled(console, "能力值:", 0x4, "C");
    labelled(console,
             "描述:新手必备远程武器,价格便宜,子弹还能化为能量体穿墙攻击,买到就是赚到!\n使用方法:"
             "按下Ctrl+想要发射子弹的方向(如Ctrl+W,Ctrl+D)即可直接击中对应方向的敌人\n射程:",
             0x4, "很近(2格)");
    labelled(console, "价格:", 0xA, "60金币");
    say(console, 0x7, tr("适用关卡:暂时仅可用于1-5,1-7"));
    console.write("\n");
    say(console, title_colour(has_shield()), tr("商品2:[能量护盾]"));
    labelled(console, "能力值:", 0x6, "B");
    say(console, 0x7, tr("描述:新手必备的防御器具,让你进可攻,退可守!"));
    labelled(console, "价格:", 0xA, "60金币");
    say(console, 0x7, tr("适用关卡:暂无"));
    console.write("\n");
}

// Key 1: the gun, when there are coins for it and it is not owned yet. Short
// coins are told first, even to a player who owns the gun.
void buy_gun(Terminal& console) {
    if (coins() >= price && !has_gun()) {
        say(console, 0xA, tr("你成功买下了商品[能量弹枪]!"));
        pay_coins(price);
        set_has_gun(true);
    } else if (coins() >= price) {
        say(console, refused, tr("你已经购买过这件商品了"));
    } else {
        say(console, refused, tr(coins_short));
    }
}

}  // namespace

void shop_list(Terminal& console) {
    for (;;) {
        draw_shop(console);
        pause(console);
        if (held(console, '1')) {
            buy_gun(console);
        } else if (held(console, '2')) {
            say(console, refused, tr(coins_short));  // the shield is never sold
        } else {
            return;
        }
        wait(console, Seconds(1));
    }
}

}  // namespace kf
