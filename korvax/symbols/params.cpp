// SPDX-License-Identifier: MIT
// The 547 built-in parameter symbols and AI_AddParams.
//
// By block of ids, each block one kind of parameter (the type codes that
// accept it are named in the block's comment, see types.cpp). Each run is
// {first id, last id, {names in id order}}; every name carries its id as a
// comment. Ids not listed are free; 1500-1599 hold no symbols.
// Note 2962: the game spells it sn-allow-diplomacy-change-on-tribut.

#include "korvax/symbols/symbols.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>

namespace {

// One run of consecutive ids with the names that fill it. Only the two bounds are stored as
// numbers; a name's id follows from its position, first plus its index in the list, so the third
// name of a run that starts at 1120 gets 1122. The static assertions below check the runs while
// compiling, AI_AddParams walks them at run time to register the names, and AI_ParamKind doesn't
// use them at all, since it has a table of its own.
struct ParamRun {
    // Both bounds are inclusive, so a run of one symbol has first equal to last, as 1140 does for
    // "total-score". The registration loop reads only first; last is there for RunsAreConsistent,
    // which compares the span with the number of names. That makes last a cross-check on the list
    // and not a limit the loop obeys.
    unsigned int first, last;
    // Order is significant here, because position decides the id. An initializer_list doesn't own
    // its elements, it only refers to an array made from the braces; that works here because the
    // table has static storage duration, so those arrays and the string literals last as long as
    // the program. A ParamRun built as a local from a temporary list and kept beyond it would be
    // left with a dangling list.
    std::initializer_list<char const *> names;
};

// A gap in the ids needs a new run, since ids inside a run are consecutive: 2807 and 2955 are
// free, so the strategic numbers are split into 2800-2806, 2808-2954 and 2956-2986. Inserting a
// name in the middle of a run shifts the id of each name after it, while appending at the end and
// raising last keeps the existing ids. The id comments are not checked by anything: swapping two
// names passes both static assertions and silently exchanges their ids, so the comments must be
// kept in step by hand.
constexpr ParamRun kParams[] = {
    // 1100-1199, Achievement categories (17; accepted by AI_ptAchievement)
    {1100, 1104, {
        "kills",           // 1100
        "razings",         // 1101
        "losses",          // 1102
        "kills-to-losses", // 1103
        "military-score",  // 1104
    }},
    {1110, 1114, {
        "gold-collected", // 1110
        "villager-high",  // 1111
        "exploration",    // 1112
        "tribute-given",  // 1113
        "economy-score",  // 1114
    }},
    {1120, 1123, {
        "conversion",     // 1120
        "artifacts",      // 1121
        "churches",       // 1122
        "religion-score", // 1123
    }},
    {1130, 1131, {
        "technologies",     // 1130
        "technology-score", // 1131
    }},
    {1140, 1140, {
        "total-score", // 1140
    }},

    // 1200-1299, Ages (6; accepted by AI_ptAge, AI_ptResearchOrAge)
    {1200, 1205, {
        "dark-age",          // 1200
        "middle-age",        // 1201
        "feudal-age",        // 1202
        "castle-age",        // 1203
        "imperial-age",      // 1204
        "post-imperial-age", // 1205
    }},

    // 1300-1399, Buildings (26; accepted by AI_ptBuilding, AI_ptBuildingOrWall)
    {1300, 1324, {
        "archery-range",  // 1300
        "barracks",       // 1301
        "blacksmith",     // 1302
        "bombard-tower",  // 1303
        "castle",         // 1304
        "church",         // 1305
        "dock",           // 1306
        "farm",           // 1307
        "fish-trap",      // 1308
        "guard-tower",    // 1309
        "house",          // 1310
        "keep",           // 1311
        "lumber-camp",    // 1312
        "market",         // 1313
        "mill",           // 1314
        "mining-camp",    // 1315
        "outpost",        // 1316
        "siege-workshop", // 1317
        "stable",         // 1318
        "town-center",    // 1319
        "university",     // 1320
        "watch-tower",    // 1321
        "wonder",         // 1322
        "monastery",      // 1323
        "gate",           // 1324
    }},
    {1330, 1330, {
        "watch-tower-line", // 1330
    }},

    // 1400-1499, Civilisations (17; accepted by AI_ptCiv)
    {1400, 1416, {
        "british",   // 1400
        "byzantine", // 1401
        "chinese",   // 1402
        "french",    // 1403
        "german",    // 1404
        "gothic",    // 1405
        "japanese",  // 1406
        "persian",   // 1407
        "saracen",   // 1408
        "turkish",   // 1409
        "celtic",    // 1410
        "mongol",    // 1411
        "viking",    // 1412
        "briton",    // 1413
        "frankish",  // 1414
        "teutonic",  // 1415
        "my-civ",    // 1416
    }},

    // 1600-1699, Difficulty levels (5; accepted by AI_ptDifficulty)
    {1600, 1604, {
        "easiest",  // 1600
        "easy",     // 1601
        "moderate", // 1602
        "hard",     // 1603
        "hardest",  // 1604
    }},

    // 1700-1799, Difficulty parameters (2; accepted by AI_ptDifficultyParameter)
    {1700, 1701, {
        "ability-to-dodge-missiles",    // 1700
        "ability-to-maintain-distance", // 1701
    }},

    // 1800-1899, Diplomatic stances (3; accepted by AI_ptStance)
    {1800, 1802, {
        "ally",    // 1800
        "neutral", // 1801
        "enemy",   // 1802
    }},

    // 1900-1999, Event types (1; accepted by AI_ptEventType)
    {1900, 1900, {
        "trigger", // 1900
    }},

    // 2000-2099, Map sizes (8; accepted by AI_ptMapSize)
    {2000, 2007, {
        "tiny",      // 2000
        "small",     // 2001
        "medium",    // 2002
        "large",     // 2003
        "huge",      // 2004
        "very-huge", // 2005
        "normal",    // 2006
        "giant",     // 2007
    }},

    // 2100-2199, Map types (16; accepted by AI_ptMapType)
    {2100, 2115, {
        "arabia",        // 2100
        "archipelago",   // 2101
        "baltic",        // 2102
        "black-forest",  // 2103
        "coastal",       // 2104
        "continental",   // 2105
        "crater-lake",   // 2106
        "fortress",      // 2107
        "gold-rush",     // 2108
        "highland",      // 2109
        "islands",       // 2110
        "mediterranean", // 2111
        "migration",     // 2112
        "rivers",        // 2113
        "team-islands",  // 2114
        "scenario-map",  // 2115
    }},

    // 2200-2299, Player wildcards (17; accepted by AI_ptPlayer)
    {2200, 2216, {
        "any-ally",             // 2200
        "any-computer",         // 2201
        "any-computer-ally",    // 2202
        "any-computer-enemy",   // 2203
        "any-computer-neutral", // 2204
        "any-enemy",            // 2205
        "any-human",            // 2206
        "any-human-ally",       // 2207
        "any-human-enemy",      // 2208
        "any-human-neutral",    // 2209
        "any-neutral",          // 2210
        "every-ally",           // 2211
        "every-computer",       // 2212
        "every-enemy",          // 2213
        "every-human",          // 2214
        "every-neutral",        // 2215
        "my-player-number",     // 2216
    }},

    // 2300-2399, Comparison operators (6; accepted by AI_ptRelOp)
    {2300, 2305, {
        "less-than",        // 2300
        "less-or-equal",    // 2301
        "greater-than",     // 2302
        "greater-or-equal", // 2303
        "equal",            // 2304
        "not-equal",        // 2305
    }},

    // 2400-2599, Research items (104; accepted by AI_ptResearch, AI_ptResearchOrAge)
    {2400, 2404, {
        "ri-arbalest",             // 2400
        "ri-crossbow",             // 2401
        "ri-elite-skirmisher",     // 2402
        "ri-hand-cannon",          // 2403
        "ri-heavy-cavalry-archer", // 2404
    }},
    {2410, 2416, {
        "ri-champion",             // 2410
        "ri-long-swordsman",       // 2411
        "ri-man-at-arms",          // 2412
        "ri-pikeman",              // 2413
        "ri-squires",              // 2414
        "ri-tracking",             // 2415
        "ri-two-handed-swordsman", // 2416
    }},
    {2420, 2434, {
        "ri-blast-furnace",        // 2420
        "ri-bodkin-arrow",         // 2421
        "ri-bracer",               // 2422
        "ri-chain-barding",        // 2423
        "ri-chain-mail",           // 2424
        "ri-fletching",            // 2425
        "ri-forging",              // 2426
        "ri-iron-casting",         // 2427
        "ri-leather-archer-armor", // 2428
        "ri-padded-archer-armor",  // 2429
        "ri-plate-barding",        // 2430
        "ri-plate-mail",           // 2431
        "ri-ring-archer-armor",    // 2432
        "ri-scale-barding",        // 2433
        "ri-scale-mail",           // 2434
    }},
    {2440, 2455, {
        "ri-conscription",          // 2440
        "ri-hoardings",             // 2441
        "ri-sappers",               // 2442
        "ri-elite-berserk",         // 2443
        "ri-elite-cataphract",      // 2444
        "ri-elite-chu-ko-nu",       // 2445
        "ri-elite-huskarl",         // 2446
        "ri-elite-janissary",       // 2447
        "ri-elite-longbowman",      // 2448
        "ri-elite-mameluke",        // 2449
        "ri-elite-mangudai",        // 2450
        "ri-elite-samurai",         // 2451
        "ri-elite-teutonic-knight", // 2452
        "ri-elite-throwing-axeman", // 2453
        "ri-elite-war-elephant",    // 2454
        "ri-elite-woad-raider",     // 2455
    }},
    {2460, 2466, {
        "ri-atonement",      // 2460
        "ri-block-printing", // 2461
        "ri-faith",          // 2462
        "ri-fervor",         // 2463
        "ri-illumination",   // 2464
        "ri-redemption",     // 2465
        "ri-sanctity",       // 2466
    }},
    {2470, 2482, {
        "ri-cannon-galleon",        // 2470
        "ri-careening",             // 2471
        "ri-deck-guns",             // 2472
        "ri-dry-dock",              // 2473
        "ri-elite-longboat",        // 2474
        "ri-fast-fire-ship",        // 2475
        "ri-galleon",               // 2476
        "ri-heavy-demolition-ship", // 2477
        "ri-shipwright",            // 2478
        "ri-war-galley",            // 2479
        "ri-bow-saw",               // 2480
        "ri-double-bit-axe",        // 2481
        "ri-two-man-saw",           // 2482
    }},
    {2490, 2493, {
        "ri-banking",     // 2490
        "ri-cartography", // 2491
        "ri-coinage",     // 2492
        "ri-guilds",      // 2493
    }},
    {2500, 2502, {
        "ri-crop-rotation", // 2500
        "ri-heavy-plow",    // 2501
        "ri-horse-collar",  // 2502
    }},
    {2510, 2513, {
        "ri-gold-mining",        // 2510
        "ri-gold-shaft-mining",  // 2511
        "ri-stone-mining",       // 2512
        "ri-stone-shaft-mining", // 2513
    }},
    {2520, 2526, {
        "ri-bombard-cannon", // 2520
        "ri-capped-ram",     // 2521
        "ri-heavy-scorpion", // 2522
        "ri-onager",         // 2523
        "ri-scorpion",       // 2524
        "ri-siege-onager",   // 2525
        "ri-siege-ram",      // 2526
    }},
    {2530, 2534, {
        "ri-cavalier",      // 2530
        "ri-heavy-camel",   // 2531
        "ri-husbandry",     // 2532
        "ri-light-cavalry", // 2533
        "ri-paladin",       // 2534
    }},
    {2540, 2544, {
        "ri-hand-cart",    // 2540
        "ri-loom",         // 2541
        "ri-town-patrol",  // 2542
        "ri-town-watch",   // 2543
        "ri-wheel-barrow", // 2544
    }},
    {2550, 2561, {
        "ri-architecture",    // 2550
        "ri-ballistics",      // 2551
        "ri-bombard-tower",   // 2552
        "ri-chemistry",       // 2553
        "ri-fortified-wall",  // 2554
        "ri-guard-tower",     // 2555
        "ri-heated-shot",     // 2556
        "ri-keep",            // 2557
        "ri-masonry",         // 2558
        "ri-murder-holes",    // 2559
        "ri-siege-engineers", // 2560
        "ri-stonecutting",    // 2561
    }},
    {2570, 2570, {
        "my-unique-unit-upgrade", // 2570
    }},

    // 2600-2699, Resources (4; accepted by AI_ptCommodity, AI_ptResource)
    {2600, 2603, {
        "food",  // 2600
        "gold",  // 2601
        "stone", // 2602
        "wood",  // 2603
    }},

    // 2700-2799, Starting-resource levels (3; accepted by AI_ptStartingResources, AI_ptScore)
    {2700, 2702, {
        "low-resources",    // 2700
        "medium-resources", // 2701
        "high-resources",   // 2702
    }},

    // 2800-2999, Strategic numbers (185; accepted by AI_ptStrategicNumber)
    {2800, 2806, {
        "sn-percent-civilian-explorers", // 2800
        "sn-percent-civilian-builders",  // 2801
        "sn-percent-civilian-gatherers", // 2802
        "sn-cap-civilian-explorers",     // 2803
        "sn-cap-civilian-builders",      // 2804
        "sn-cap-civilian-gatherers",     // 2805
        "sn-minimum-attack-group-size",  // 2806
    }},
    {2808, 2954, {
        "sn-total-number-explorers",               // 2808
        "sn-percent-enemy-sighted-response",       // 2809
        "sn-enemy-sighted-response-distance",      // 2810
        "sn-sentry-distance",                      // 2811
        "sn-artifact-return-distance",             // 2812
        "sn-percent-victory-clamp",                // 2813
        "sn-minimum-defend-group-size",            // 2814
        "sn-maximum-attack-group-size",            // 2815
        "sn-maximum-defend-group-size",            // 2816
        "sn-minimum-peace-like-level",             // 2817
        "sn-percent-exploration-required",         // 2818
        "sn-zero-priority-distance",               // 2819
        "sn-minimum-civilian-explorers",           // 2820
        "sn-number-attack-groups",                 // 2821
        "sn-attack-group-makeup",                  // 2822
        "sn-number-defend-groups",                 // 2823
        "sn-defend-group-makeup",                  // 2824
        "sn-attack-group-gather-spacing",          // 2825
        "sn-number-explore-groups",                // 2826
        "sn-minimum-explore-group-size",           // 2827
        "sn-maximum-explore-group-size",           // 2828
        "sn-explore-group-makeup",                 // 2829
        "sn-gold-defend-priority",                 // 2830
        "sn-stone-defend-priority",                // 2831
        "sn-forage-defend-priority",               // 2832
        "sn-choke-point-defend-priority",          // 2833
        "sn-ruins-defend-priority",                // 2834
        "sn-artifact-defend-priority",             // 2835
        "sn-town-defend-priority",                 // 2836
        "sn-defense-distance",                     // 2837
        "sn-number-boat-attack-groups",            // 2838
        "sn-minimum-boat-attack-group-size",       // 2839
        "sn-maximum-boat-attack-group-size",       // 2840
        "sn-number-boat-explore-groups",           // 2841
        "sn-minimum-boat-explore-group-size",      // 2842
        "sn-maximum-boat-explore-group-size",      // 2843
        "sn-number-boat-defend-groups",            // 2844
        "sn-minimum-boat-defend-group-size",       // 2845
        "sn-maximum-boat-defend-group-size",       // 2846
        "sn-dock-defend-priority",                 // 2847
        "sn-sentry-distance-variation",            // 2848
        "sn-minimum-town-size",                    // 2849
        "sn-maximum-town-size",                    // 2850
        "sn-group-commander-selection-method",     // 2851
        "sn-consecutive-idle-unit-limit",          // 2852
        "sn-target-evaluation-distance",           // 2853
        "sn-target-evaluation-hitpoints",          // 2854
        "sn-target-evaluation-damage-capability",  // 2855
        "sn-target-evaluation-kills",              // 2856
        "sn-target-evaluation-ally-proximity",     // 2857
        "sn-target-evaluation-rof",                // 2858
        "sn-target-evaluation-randomness",         // 2859
        "sn-storage-pit-max-distance",             // 2860
        "sn-granary-max-distance",                 // 2861
        "sn-target-evaluation-attack-attempts",    // 2862
        "sn-target-evaluation-range",              // 2863
        "sn-defend-overlap-distance",              // 2864
        "sn-scale-minimum-attack-group-size",      // 2865
        "sn-scale-maximum-attack-group-size",      // 2866
        "sn-attack-group-size-randomness",         // 2867
        "sn-scaling-frequency",                    // 2868
        "sn-maximum-gaia-attack-response",         // 2869
        "sn-build-frequency",                      // 2870
        "sn-attack-separation-time-randomness",    // 2871
        "sn-attack-intelligence",                  // 2872
        "sn-initial-attack-delay",                 // 2873
        "sn-save-scenario-information",            // 2874
        "sn-special-attack-type1",                 // 2875
        "sn-special-attack-type2",                 // 2876
        "sn-special-attack-type3",                 // 2877
        "sn-special-attack-influence1",            // 2878
        "sn-special-attack-influence2",            // 2879
        "sn-special-attack-influence3",            // 2880
        "sn-minimum-water-body-size-for-dock",     // 2881
        "sn-number-build-attempts-before-skip",    // 2882
        "sn-max-skips-per-attempt",                // 2883
        "sn-training-rebuilds",                    // 2884
        "sn-food-gatherer-percentage",             // 2885
        "sn-gold-gatherer-percentage",             // 2886
        "sn-stone-gatherer-percentage",            // 2887
        "sn-wood-gatherer-percentage",             // 2888
        "sn-target-evaluation-continent",          // 2889
        "sn-target-evaluation-siege-weapon",       // 2890
        "sn-tribute-amount",                       // 2891
        "sn-tribute-chat-frequency",               // 2892
        "sn-tribute-chat-randomness",              // 2893
        "sn-tribute-timeout",                      // 2894
        "sn-tribute-player",                       // 2895
        "sn-tribute-success-outcome",              // 2896
        "sn-tribute-failure-outcome",              // 2897
        "sn-group-leader-defense-distance",        // 2898
        "sn-tribute-persistence",                  // 2899
        "sn-tribute-revoke-on-attack",             // 2900
        "sn-initial-attack-delay-type",            // 2901
        "sn-blot-exploration-map",                 // 2902
        "sn-blot-size",                            // 2903
        "sn-initial-food",                         // 2904
        "sn-initial-gold",                         // 2905
        "sn-initial-stone",                        // 2906
        "sn-initial-wood",                         // 2907
        "sn-intelligent-gathering",                // 2908
        "sn-task-ungrouped-soldiers",              // 2909
        "sn-target-evaluation-boat",               // 2910
        "sn-number-enemy-objects-required",        // 2911
        "sn-number-max-skip-cycles",               // 2912
        "sn-most-needed-resource-lookahead",       // 2913
        "sn-retask-gather-amount",                 // 2914
        "sn-max-retask-gather-amount",             // 2915
        "sn-build-plan-divisions",                 // 2916
        "sn-build-plan-food-gatherer-percentage",  // 2917
        "sn-build-plan-wood-gatherer-percentage",  // 2918
        "sn-build-plan-stone-gatherer-percentage", // 2919
        "sn-build-plan-gold-gatherer-percentage",  // 2920
        "sn-max-build-plan-gatherer-percentage",   // 2921
        "sn-food-dropsite-distance",               // 2922
        "sn-wood-dropsite-distance",               // 2923
        "sn-stone-dropsite-distance",              // 2924
        "sn-gold-dropsite-distance",               // 2925
        "sn-initial-exploration-required",         // 2926
        "sn-random-placement-factor",              // 2927
        "sn-required-forest-tiles",                // 2928
        "sn-minimum-food",                         // 2929
        "sn-minimum-wood",                         // 2930
        "sn-minimum-stone",                        // 2931
        "sn-minimum-gold",                         // 2932
        "sn-attack-diplomacy-impact",              // 2933
        "sn-percent-half-exploration",             // 2934
        "sn-target-evaluation-time-kill-ratio",    // 2935
        "sn-target-evaluation-in-progress",        // 2936
        "sn-coop-demand-tribute-interval",         // 2937
        "sn-coop-demand-tribute-maximum",          // 2938
        "sn-attack-winning-player",                // 2939
        "sn-aggressiveness",                       // 2940
        "sn-maximum-food",                         // 2941
        "sn-maximum-wood",                         // 2942
        "sn-maximum-stone",                        // 2943
        "sn-maximum-gold",                         // 2944
        "sn-coop-share-information",               // 2945
        "sn-attack-winning-player-factor",         // 2946
        "sn-coop-share-attacking",                 // 2947
        "sn-coop-share-attacking-interval",        // 2948
        "sn-annoyingness",                         // 2949
        "sn-deception",                            // 2950
        "sn-percentage-explore-exterminators",     // 2951
        "sn-track-player-history",                 // 2952
        "sn-minimum-dropsite-buffer",              // 2953
        "sn-use-by-type-max-gathering",            // 2954
    }},
    {2956, 2986, {
        "sn-minimum-elephant-hunt-group-size",      // 2956
        "sn-desired-number-docks",                  // 2957
        "sn-desired-number-fishing-boats",          // 2958
        "sn-desired-number-transports",             // 2959
        "sn-allow-diplomacy-change-on-ally-attack", // 2960
        "sn-minimum-amount-for-trading",            // 2961
        "sn-allow-diplomacy-change-on-tribut",      // 2962
        "sn-easiest-reaction-percentage",           // 2963
        "sn-easier-reaction-percentage",            // 2964
        "sn-hits-before-alliance-change",           // 2965
        "sn-max-towers",                            // 2966
        "sn-desired-number-warships",               // 2967
        "sn-allow-civilian-defense",                // 2968
        "sn-number-forward-builders",               // 2969
        "sn-percent-attack-soldiers",               // 2970
        "sn-percent-attack-boats",                  // 2971
        "sn-do-not-scale-for-difficulty-level",     // 2972
        "sn-group-form-distance",                   // 2973
        "sn-ignore-attack-group-under-attack",      // 2974
        "sn-gather-defense-units",                  // 2975
        "sn-maximum-wood-drop-distance",            // 2976
        "sn-maximum-food-drop-distance",            // 2977
        "sn-maximum-hunt-drop-distance",            // 2978
        "sn-maximum-fish-boat-drop-distance",       // 2979
        "sn-maximum-gold-drop-distance",            // 2980
        "sn-maximum-stone-drop-distance",           // 2981
        "sn-relic-return-distance",                 // 2982
        "sn-relic-defend-priority",                 // 2983
        "sn-camp-max-distance",                     // 2984
        "sn-mill-max-distance",                     // 2985
        "sn-minimum-boar-hunt-group-size",          // 2986
    }},

    // 3000-3199, Units (107; accepted by AI_ptUnit)
    {3000, 3007, {
        "arbalest",             // 3000
        "archer",               // 3001
        "cavalry-archer",       // 3002
        "crossbowman",          // 3003
        "elite-skirmisher",     // 3004
        "hand-cannoneer",       // 3005
        "heavy-cavalry-archer", // 3006
        "skirmisher",           // 3007
    }},
    {3010, 3016, {
        "champion",             // 3010
        "long-swordsman",       // 3011
        "man-at-arms",          // 3012
        "militiaman",           // 3013
        "pikeman",              // 3014
        "spearman",             // 3015
        "two-handed-swordsman", // 3016
    }},
    {3020, 3046, {
        "berserk",               // 3020
        "cataphract",            // 3021
        "chu-ko-nu",             // 3022
        "elite-berserk",         // 3023
        "elite-cataphract",      // 3024
        "elite-chu-ko-nu",       // 3025
        "elite-huskarl",         // 3026
        "elite-janissary",       // 3027
        "elite-longbowman",      // 3028
        "elite-mameluke",        // 3029
        "elite-mangudai",        // 3030
        "elite-samurai",         // 3031
        "elite-teutonic-knight", // 3032
        "elite-throwing-axeman", // 3033
        "elite-war-elephant",    // 3034
        "elite-woad-raider",     // 3035
        "huskarl",               // 3036
        "janissary",             // 3037
        "longbowman",            // 3038
        "mameluke",              // 3039
        "mangudai",              // 3040
        "samurai",               // 3041
        "teutonic-knight",       // 3042
        "throwing-axeman",       // 3043
        "trebuchet",             // 3044
        "war-elephant",          // 3045
        "woad-raider",           // 3046
    }},
    {3050, 3050, {
        "monk", // 3050
    }},
    {3060, 3073, {
        "cannon-galleon",        // 3060
        "demolition-ship",       // 3061
        "elite-cannon-galleon",  // 3062
        "elite-longboat",        // 3063
        "fast-fire-ship",        // 3064
        "fire-ship",             // 3065
        "fishing-ship",          // 3066
        "galleon",               // 3067
        "galley",                // 3068
        "heavy-demolition-ship", // 3069
        "longboat",              // 3070
        "trade-cog",             // 3071
        "transport-ship",        // 3072
        "war-galley",            // 3073
    }},
    {3080, 3080, {
        "trade-cart", // 3080
    }},
    {3090, 3098, {
        "battering-ram",  // 3090
        "bombard-cannon", // 3091
        "capped-ram",     // 3092
        "heavy-scorpion", // 3093
        "mangonel",       // 3094
        "onager",         // 3095
        "scorpion",       // 3096
        "siege-onager",   // 3097
        "siege-ram",      // 3098
    }},
    {3100, 3106, {
        "camel",         // 3100
        "cavalier",      // 3101
        "heavy-camel",   // 3102
        "knight",        // 3103
        "light-cavalry", // 3104
        "paladin",       // 3105
        "scout-cavalry", // 3106
    }},
    {3110, 3110, {
        "villager", // 3110
    }},
    {3120, 3148, {
        "militiaman-line",      // 3120
        "spearman-line",        // 3121
        "scout-cavalry-line",   // 3122
        "knight-line",          // 3123
        "archer-line",          // 3124
        "skirmisher-line",      // 3125
        "cavalry-archer-line",  // 3126
        "battering-ram-line",   // 3127
        "scorpion-line",        // 3128
        "mangonel-line",        // 3129
        "demolition-ship-line", // 3130
        "galley-line",          // 3131
        "fire-ship-line",       // 3132
        "berserk-line",         // 3133
        "cataphract-line",      // 3134
        "chu-ko-nu-line",       // 3135
        "huskarl-line",         // 3136
        "janissary-line",       // 3137
        "longbowman-line",      // 3138
        "mameluke-line",        // 3139
        "mangudai-line",        // 3140
        "samurai-line",         // 3141
        "teutonic-knight-line", // 3142
        "throwing-axeman-line", // 3143
        "war-elephant-line",    // 3144
        "woad-raider-line",     // 3145
        "cannon-galleon-line",  // 3146
        "longboat-line",        // 3147
        "camel-line",           // 3148
    }},
    {3150, 3152, {
        "my-unique-unit",       // 3150
        "my-elite-unique-unit", // 3151
        "my-unique-unit-line",  // 3152
    }},

    // 3200-3299, Victory conditions (5; accepted by AI_ptVictoryCondition)
    {3200, 3204, {
        "standard",   // 3200
        "conquest",   // 3201
        "time-limit", // 3202
        "score",      // 3203
        "custom",     // 3204
    }},

    // 3300-3399, Walls (4; accepted by AI_ptWallType, AI_ptBuildingOrWall)
    {3300, 3302, {
        "fortified-wall", // 3300
        "palisade-wall",  // 3301
        "stone-wall",     // 3302
    }},
    {3310, 3310, {
        "stone-wall-line", // 3310
    }},

    // 3400-3499, Player wildcards relative to the acting player (11; accepted by AI_ptPlayer)
    {3400, 3410, {
        "this-any-ally",             // 3400
        "this-any-computer",         // 3401
        "this-any-computer-ally",    // 3402
        "this-any-computer-enemy",   // 3403
        "this-any-computer-neutral", // 3404
        "this-any-enemy",            // 3405
        "this-any-human",            // 3406
        "this-any-human-ally",       // 3407
        "this-any-human-enemy",      // 3408
        "this-any-human-neutral",    // 3409
        "this-any-neutral",          // 3410
    }},
};

// Tests that each run has exactly as many names as ids from first to last. It is constexpr so that
// the static_assert below can evaluate it, which turns a forgotten or surplus name into a compile
// error instead of a shift in the ids registered at run time. It looks at one run at a time, so it
// doesn't notice two runs that overlap, a run that leaves its block, or a name that occurs twice.
constexpr bool RunsAreConsistent()
{
    // The order of the two tests matters because the arithmetic is unsigned. For first 1140 and
    // last 1139 the difference wraps to the largest unsigned value and adding 1 brings it back to
    // 0, which would match an empty list; testing last < first beforehand rejects that run. In the
    // normal case 1100 to 1104 gives 1104 - 1100 + 1 = 5, which must equal the five names listed.
    // The + 1 is there because last is itself an id in use.
    for (ParamRun const &run : kParams)
        if (run.last < run.first || run.names.size() != run.last - run.first + 1)
            return false;
    // Reached only when no run failed, so a single bad run is enough to stop the build. The result
    // is one yes or no for the whole table and doesn't say which run is wrong; to find it, compare
    // the id comment on a run's final name with the run's last.
    return true;
}

// Adds up the lengths of the name lists at compile time. It counts entries and not distinct names,
// so a name written in two runs counts twice. It also relies on the lists and not on the bounds,
// which makes it independent of first and last; RunsAreConsistent ties the two together.
constexpr std::size_t ParamCount()
{
    // The sum has the type that size() returns, so nothing is narrowed while adding. For the
    // achievement categories alone the five runs contribute 5 + 5 + 4 + 2 + 1 = 17, the number
    // given in the comment above that block.
    std::size_t n = 0;
    for (ParamRun const &run : kParams)
        n += run.names.size();
    // The total over all blocks, which can be checked by hand against the counts in the block
    // comments: the blocks up to the comparison operators make 124, the research items bring it to
    // 228, resources and starting-resource levels to 235, strategic numbers to 420, units to 527,
    // and victory conditions, walls and the relative player wildcards to 547.
    return n;
}

// AI_AddParams depends on this: it counts up from first and never looks at last, so without the
// check a missing name would give each later name in the run an id one too low, and a surplus name
// would spill past last, possibly onto the first id of the next run.
static_assert(RunsAreConsistent(), "each run's names fill first..last");
// Complements the check above, which would still pass if a whole run were dropped or if a name
// were removed and last lowered to match. Adding or removing a symbol on purpose means changing
// this number together with the count in the block's comment, the one at the top and the one in
// symbols.h. A removal balanced by an addition elsewhere leaves the total equal and goes
// unnoticed.
static_assert(ParamCount() == 547, "the vocabulary has 547 parameter symbols");

// The kind of each block of symbols, by its ids.
struct ParamKind {
    // Inclusive bounds of the whole block and not of the ids in use. Ages occupy only 1200-1205,
    // for example, but the entry spans 1200-1299, so an id added later in a free part of the block
    // already has its kind.
    unsigned int first, last;
    // A string literal, handed out by AI_ParamKind as it stands. It lives as long as the program,
    // so callers may keep the pointer and must not free it. It is a description for people to
    // read, not a symbol name, and it is never registered in the symbol table.
    char const *name;
};

// Kept separately from kParams because a block may hold several runs and many free ids. The
// entries don't overlap, so at most one matches an id and their order doesn't affect the answer.
// Most blocks span one hundred ids, while research items, strategic numbers and units span two
// hundred. There is no entry for 1500-1599, the ids that symbols.h sets aside for the symbols of
// added types, so those have no kind here. A new block in kParams needs an entry here too; no
// static assertion compares the two tables.
constexpr ParamKind kKinds[] = {
    {1100, 1199, "Achievement categories"},
    {1200, 1299, "Ages"},
    {1300, 1399, "Buildings"},
    {1400, 1499, "Civilisations"},
    {1600, 1699, "Difficulty levels"},
    {1700, 1799, "Difficulty parameters"},
    {1800, 1899, "Diplomatic stances"},
    {1900, 1999, "Event types"},
    {2000, 2099, "Map sizes"},
    {2100, 2199, "Map types"},
    {2200, 2299, "Player wildcards"},
    {2300, 2399, "Comparison operators"},
    {2400, 2599, "Research items"},
    {2600, 2699, "Resources"},
    {2700, 2799, "Starting-resource levels"},
    {2800, 2999, "Strategic numbers"},
    {3000, 3199, "Units"},
    {3200, 3299, "Victory conditions"},
    {3300, 3399, "Walls"},
    {3400, 3499, "Player wildcards relative to the acting player"},
};

} // namespace

// Registers the entries of kParams in table order through AI_AddParam. It doesn't ask whether a
// name or id is taken: by the interning rules in symbols.h each call overwrites what the name and
// the id held, so a second call puts the same pairs back, and a name that had been registered
// under another id moves to the one given here. It takes no lock of its own; AI_AddBuiltins is the
// entry point that runs it under the StateLock, together with the facts, actions and defines.
void AI_AddParams()
{
    // The runs are independent of each other, so their order in the table affects only the order
    // of registration. That would matter if two runs shared a name or an id: the later one would
    // win, and for a shared name the earlier id would keep its name while a lookup by name led to
    // the later id.
    for (ParamRun const &run : kParams) {
        // Started afresh for each run, which is how the free ids between runs are skipped. After
        // the run 1100-1104 the counter stands at 1105, and that value is dropped when the next
        // run begins at 1110. Declaring it outside the outer loop without resetting it would
        // number the names straight through the gaps.
        unsigned int id = run.first;
        // The post-increment hands the current id to the call and then moves on, so the first name
        // gets run.first itself. For the run 2600-2603 the calls are (2600, "food"), (2601,
        // "gold"), (2602, "stone") and (2603, "wood"). The loop ends when the names run out, and
        // the static assertion on the runs guarantees that the id used last equals run.last.
        for (char const *name : run.names)
            AI_AddParam(id++, name);
    }
}

// Finds the kind from the number alone, without consulting the symbol table, so it answers the
// same before registration and after removal, and it needs no lock because it reads only constant
// data. A result therefore doesn't prove that the symbol exists: 2807 gives "Strategic numbers"
// although kParams has no symbol there. Use AI_IsParam to learn whether the id is registered.
char const *AI_ParamKind(unsigned int nSID)
{
    // A linear scan is enough for a table this short, and it needs no sorted order. Both
    // comparisons include the bounds, so 2599 is still "Research items" and 2600 is already
    // "Resources". With 2455 the scan passes the blocks up to the comparison operators, then stops
    // at 2400-2599 because 2455 lies between the two.
    for (ParamKind const &k : kKinds)
        if (nSID >= k.first && nSID <= k.last)
            return k.name;
    // Reached for ids below 1100, for 1500-1599 and for anything above 3499, which includes 0, the
    // facts and actions, and the constants from 4001 on. The answer is an empty string and not
    // null, so a caller can print it or build a std::string from it without testing the pointer
    // first.
    return "";
}
