// The game's three achievements, in the order the list shows them.
#pragma once

#include <array>
#include <string_view>

namespace kf {

// Holds the texts of the achievement list: the screen always shows the title, then the won text if
// the entry of ac at the same index is 1, otherwise the locked one.
struct Achievement {
    std::string_view title;
    std::string_view won;
    std::string_view locked;
};

// Reordering these rows would pair them with other flags in ac.
inline constexpr std::array<Achievement, 3> achievements{{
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

}  // namespace kf
