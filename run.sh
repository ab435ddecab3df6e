#!/usr/bin/env bash
# Installs what is missing, builds, and starts Qarnet on the developer's data
# folder dev-data/ (kept out of git). It is seeded once from the delivered
# database; no build ever replaces it. Arguments go to qarnet; with your own
# --home DIR the developer's folder is not used.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
if [ "${1:-}" = "--home" ]; then
    exec build/bin/qarnet "$@"
fi
home=dev-data
if [ ! -e "$home/data/zjcj.db" ] && [ ! -L "$home/data/zjcj.db" ]; then
    mkdir -p "$home/data"
    seed=build/share/qarnet/zjcj.db
    # Builds before the data folder existed kept the working database in
    # build/app/: it is taken over (copied), never left behind for the delivered one.
    if [ -f build/app/data/zjcj.db ] && [ ! -L build/app/data/zjcj.db ]; then
        seed=build/app/data/zjcj.db
        for folder in 导入导出文件 专家信息; do
            [ -d "build/app/$folder" ] && [ ! -e "$home/$folder" ] && cp -a "build/app/$folder" "$home/$folder"
        done
        echo "run.sh: build/app/data/zjcj.db copied into $home/ (the old copy stays where it was)"
    fi
    cp "$seed" "$home/data/zjcj.db.seeding"
    chmod u+w "$home/data/zjcj.db.seeding"
    mv -n "$home/data/zjcj.db.seeding" "$home/data/zjcj.db"
fi
exec build/bin/qarnet --home "$home" "$@"
