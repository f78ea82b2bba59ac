#!/usr/bin/env python3
"""Writes the generated content: vehicle skins and icons, stage templates and
animation controllers. Run from anywhere; output goes to the repo's content/.

    python3 tools/content/gen.py            # everything
    python3 tools/content/gen.py stages     # only the stages
    python3 tools/content/gen.py effects    # only the particle effects
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))

import anims  # noqa: E402
import effects  # noqa: E402
import skins  # noqa: E402
import stages  # noqa: E402
from doc import mirror_x, write_json  # noqa: E402


def main(argv):
    what = set(argv[1:]) or {"skins", "stages", "anims", "effects"}
    if "effects" in what:
        for name, make in effects.ALL.items():
            write_json(os.path.join(CONTENT, "Effects", name + ".json"), make())
    if "anims" in what:
        write_json(os.path.join(CONTENT, "Animations", "Cat.controller.json"), anims.cat_controller())
        write_json(os.path.join(CONTENT, "Animations", "Goal.controller.json"), anims.goal_controller())
    if "skins" in what:
        for s in skins.SKINS:
            cat = skins.cat(s)
            write_json(os.path.join(CONTENT, "Skins", s["name"] + ".json"), cat)
            # Leftward courses drive the mirror image.
            write_json(os.path.join(CONTENT, "Skins", s["name"] + "Left.json"), mirror_x(cat))
            write_json(os.path.join(CONTENT, "SkinIcons", s["name"] + ".json"), skins.icon(s))
    if "stages" in what:
        for st in stages.STAGES:
            write_json(os.path.join(CONTENT, "Stages", st.name + ".json"), st.build())
        # Composed courses bring their plans.
        for c in stages.COURSES:
            with open(os.path.join(HERE, "plans", c.name + ".plan"), "w") as f:
                f.write("# Written with the course by tools/content/courses.py.\n" + "\n".join(c.plan) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
