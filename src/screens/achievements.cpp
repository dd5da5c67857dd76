#include <array>
#include <string_view>

#include "console/ops.h"
#include "screens/screens.h"
#include "shell/state.h"

namespace kf {
namespace {

struct Achievement {
    std::string_view title;
    std::string_view won;
    std::string_view locked;
};

constexpr std::array<Achievement, 3> achievements{{
    {"成就1:[数学天才!]",
     "获得难度:简单\n获得条件:在第四关内使用电视收听乐叔的发言\n描述:谁教你这么计算的???",
     "获得难度:简单\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!"},
    {"成就2:[极限拉扯I]",
     "获得难度:中等\n获得条件:在第五关触发机制怪并在追逐中成功抵达终点\n描述:都说怪物很厉害,"
     "原来不过如此!",
     "获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!"},
    {"成就3:['钞'能力的力量!]",
     "获得难度:中等\n获得条件:通关1-6在商店购买到[能量弹枪]后,回头打败1-5的怪物\n描述:怪物:"
     "难道这就是钞能力的火力吗...",
     "获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去自行探索吧!"},
}};

}  // namespace

void atimet(Terminal& console) {
    say(console, 0x9, "成就列表(3)");
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        // Only exactly 1 counts as won: any other value shows the locked form.
        const bool won = ac[i] == 1;
        say(console, won ? 0xA : 0x8, achievements[i].title);
        colorclear(console);
        console.write(won ? achievements[i].won : achievements[i].locked);
        console.write("\n");
    }
    console.write("\n");
    say(console, 0x7, "按任意键返回首页");
    pause();
}

}  // namespace kf
