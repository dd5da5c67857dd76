/*
 * Runs the login in a fixed order: the save code is loaded, the network answer stored, and only
 * then is the feed consulted. Both answers land in shared shell state, which the last step reads
 * back through network_allowed.
 */
#include "screens/login.h"

#include "shell/feed.h"
#include "shell/savecode.h"
#include "shell/state.h"
#include "text/catalogue.h"
#include "ui/ops.h"
#include "ui/typed_input.h"

namespace kf {
namespace {

std::string fresh_game_code() {
    const int none[3] = {0, 0, 0};
    return out(0, 0, 0, none, none);
}

void ask_for_save_code(Terminal& console) {
    say(console, 0x8, tr("离线登录"));
    say(console, 0x7, tr("版本:v1.1 - 青灯夜行"));
    say(console, 0xA, tr("请输入读档码(./file/userdata.txt)"));
    say(console, 0x9, fill(tr("初始存档码:{}"), {fresh_game_code()}));
    colorclear(console);
    load_save_code(read_word(console), console);
}

void ask_for_network(Terminal& console) {
    say(console, 0xA, tr("是否允许游戏访问您的网络?(0否/1是)"));
    // Without a site the question is still asked and its answer stored.
    if (!has_site()) say(console, 0x8, tr("(本版没有设更新网址,怎么选都不会联网)"));
    colorclear(console);
    set_network_answer(read_int(console));
}

}  // namespace

void read(Terminal& console) {
    console.show_cursor(true);
    cls(console);
    logo(console);
    ask_for_save_code(console);
    ask_for_network(console);
    cls(console);
    say(console, 0xA, tr("资源加载中,请稍候..."));
    // The order of the && matters: nothing is fetched before the player has agreed.
    if (network_allowed() && feed_announces_update(console)) announce_news();
    cls(console);
}

}  // namespace kf
