'use strict';

// The page's own texts in Japanese, by the keys of the English table.
texts.ja = {
  verdictRenamed: '名前を変更しました: フラグ欄は PS2FLBF になりました。',
  verdictRenamedInPlace: 'その場で名前を変更しました (ブラウザーがファイルを名前変更済みのコピーで置き換えました): '
    + 'フラグ欄は PS2FLBF になりました。コピーを置く間にほかのプログラムがファイルに加えた変更は失われます。ほかの'
    + 'プログラムが書き込むおそれがあるときは、ファイルをロックする objtweak コマンドを使ってください。',
  verdictRenamedBefore: '以前に名前変更済み: フラグ欄はすでに PS2FLBF なので、何も変更していません。',
  verdictDataError: '名前を変更していません: フラグ欄が PS2FLAG でも PS2FLBF でもありません。何も変更していません。',
  verdictShortFile: '名前を変更していません: ファイルがフラグ欄の途中で終わっています。何も変更していません。',
  verdictChanged: '名前を変更していません: 選んだ後にファイルが変更または削除されたため、ブラウザーが読み込めません'
    + 'でした。何も変更していません。もう一度選んでください。',
  verdictCannotOpen: '名前を変更していません: ファイルを開けませんでした。何も変更していません。',
  verdictNotAllowed: '名前を変更していません: ページにファイルへの書き込みが許可されませんでした。何も変更していません。',
  verdictNotWritable: '名前を変更していません: ブラウザーがファイルへの書き込みを許しませんでした。ファイルかその'
    + 'フォルダーが読み取り専用かもしれません。何も変更していません。',
  verdictNotWritten: '名前を変更していません: ブラウザーが名前変更済みのコピーを書き込めなかったので、ファイルは'
    + '変わっていません。',
  verdictChangedBeforeWrite: '名前を変更していません: 実行の後にファイルが変更または削除されたため、何も書き込んで'
    + 'いません。何も変更していません。もう一度選んでください。',
  verdictNotConfirmed: '未確認: ブラウザーが名前変更済みのコピーをファイルの場所に置けなかったため、ファイルが変更'
    + 'されたかどうかわかりません。隣にある名前が .crswap で終わるファイルはブラウザーの書きかけのコピーで、削除'
    + 'してかまいません。',
  verdictChangedDuringSwap: '未確認: ブラウザーが名前変更済みのコピーを置く間に、ほかのプログラムがファイルを変更し'
    + 'ました。',
  verdictNotFinished: '名前を変更していません: コマンドが終了しませんでした。何も変更していません。',
  verdictNotSaved: '保存していません: 選んだ後にファイルが変更または削除されたため、名前変更済みのコピーを作れません'
    + 'でした。お使いのファイルは変わっていません。もう一度選んでください。',
  verdictOther: '名前を変更していません: コマンドのメッセージを見てください。',
  nowHolds: ' 現在は {bytes}で、{field}。',
  bytes: { other: '{count} バイト' },
  noWholeField: 'フラグ欄が丸ごとはありません',
  theField: 'フラグ欄は {field} です',
  unreadable: ' もう読み込めません。',

  kindRenamed: '名前変更済み',
  kindRenamedBefore: '以前に名前変更済み',
  kindNotRenamed: '名前未変更',
  kindNotConfirmed: '未確認',
  headingRenamedInPlace: 'その場で名前変更済み',
  headingNotSaved: '未保存',
  headingChangedDuringSwap: 'ほかのプログラムが変更',
  heading: '{name}: {verdict}',
  status: '終了ステータス {status}',
  noStatus: '終了ステータスなし',
  printed: 'コマンドの出力',

  files: { other: '{count} 個のファイル' },
  kindCount: '{kind} {count}',
  filesByKind: '{files} ({kinds})',
  finished: '完了: {files}',
  progress: '{done} / {files}',
  listSeparator: '、',

  save: '変更済みの {name} を保存',
  nothingSavedOf: '{name} は何も保存していません。',
  notAsked: '何も保存していません: ブラウザーが {name} の保存先を尋ねませんでした。',
  tooLargeToHold: '保存していません: {name} は、このページがダウンロード用に保持できる上限 {most} を超えています。'
    + 'Chrome か Edge で保存するか、objtweak コマンドで名前を変更してください。',
  beingSaved: '{name} をブラウザーが保存しています。',
  savedAs: '{name} として保存しました。',
  couldNotWrite: '{name} は何も保存していません: ブラウザーが {file} に書き込めませんでした。',
  heldMost: '1 GiB',

  leftOut: ' {what}: {names}。',
  changedAfterRun: '実行の後に変更または削除されたため保存していません',
  nothingSaved: '何も保存していません。{notes}',
  nothingSavedOfZip: '{name} は何も保存していません。{notes}',
  changedInZip: '何も保存していません: {file} に保存する間に {name} が変更または削除されました。もう一度選んでから、'
    + '保存し直してください。',
  savedInZip: { other: '名前変更済みのファイル {count} 個を {file} に保存しました。{notes}' },
  zipCouldNotWrite: '何も保存していません: ブラウザーが {file} に書き込めませんでした。',
  zipBeingSaved: { other: '{file} をブラウザーが保存しています: 名前変更済みのファイル {count} 個。{notes}' },
  zipTooLarge: '何も保存していません: ファイルが大きすぎて 1 つの .zip に入りません (.zip は最大 4 GiB、65,535 '
    + '個のファイル)。フォルダーに保存するか、1 つずつ保存してください。',
  eachTooLarge: 'どれも、このページがダウンロード用に保持できる上限 {most} を超えるため保存していません。Chrome か '
    + 'Edge で保存するか、objtweak コマンドで名前を変更してください',
  inParts: '名前変更済みのファイルの合計が、このページが 1 つの .zip 用に保持できる上限 {most} を超えています: '
    + '{count} 個の .zip ファイルとして 1 つずつ保存してください。{notes}',
  partName: 'renamed-{number}.zip',
  savePart: { other: '{name} を保存 (ファイル {count} 個)' },
  folderUnread: '何も保存していません: ブラウザーがフォルダー {name} を読み込めませんでした。',
  replace: '{name} はそのフォルダーにすでにあります。名前変更済みのコピーで置き換えますか?',
  numbered: 'ほかの名前変更済みのファイルと同じ名前のため番号を付けました',
  kept: '置き換えずにそのままにしました',
  notWrittenThere: 'ブラウザーが書き込めなかったため保存していません',
  savedInFolder: { other: '名前変更済みのファイル {count} 個をフォルダー {name} に保存しました。{notes}' },

  pageTitle: 'objtweak: オブジェクトモジュールの PS2FLAG 欄の名前を変更',
  about: 'オブジェクトモジュールのファイルのフラグ欄を、{command} コマンドとまったく同じように PS2FLAG から '
    + 'PS2FLBF に変更します。ファイルはこのコンピューターから出ません: このページはその欄だけを読み、どこにも何も'
    + '送りません。',
  languageLabel: '言語',
  languageOfBrowser: 'ブラウザーの言語 ({language})',
  chooseHeading: 'モジュールのファイルを選ぶ',
  filesLabel: '名前を変更するモジュールのファイル (変更済みのコピーはそれぞれ別のファイルとして保存します):',
  pickInPlace: 'その場で名前を変更するファイルを選ぶ\u2026',
  inPlaceNote: 'ブラウザーは、ページに書き込ませる前に確認します。その場での変更では、ブラウザーがファイル全体の'
    + '名前変更済みのコピーを元の場所に書き込みます: ファイルの所有者、リンク、属性は保たれず、ディスクにはコピーの'
    + 'ための空きが必要です。{command} コマンドならすべて保たれます。ブラウザーはロックしません: コピーを置く間に'
    + 'ほかのプログラムがファイルに加えた変更は失われます。ほかのプログラムが書き込むおそれがあるときは、ファイルを'
    + 'ロックするコマンドを使ってください。',
  dropInPlace: 'ドロップしたファイルをその場で名前変更する (上記のとおり、変更済みのコピーで)',
  resultsHeading: '結果',
  noneYet: 'まだありません。',
  onlyFailures: '名前を変更していないファイルだけを表示',
  saveZip: '変更済みのファイルをすべて 1 つの .zip に保存',
  saveFolder: '変更済みのファイルをすべてフォルダーに保存\u2026',
  appName: 'objtweak',
  appShortName: 'objtweak',
  appDescription: 'オブジェクトモジュールの PS2FLAG 欄を、その場で一度だけ PS2FLBF に変更します。',

  // The table, its folder choice and clear control, and the saves into a folder.
  headingVerdict: ': {verdict}',
  statusHeard: '終了ステータス ',
  statusNone: 'なし',
  saveShort: '保存',
  othersLeftOut: { other: '{summary}。.obj モジュールでないほかのファイル {count} 個は除外しました' },
  keptInFolder: 'フォルダーに保存していません: {file} がすでにあったため、そのままにしました。',
  appearedInFolder: 'フォルダーに保存していません: 保存中にほかのプログラムがそこに {file} を作ったため、'
    + 'そのままにしました。',
  notWrittenInFolder: 'フォルダーに保存していません: ブラウザーが {file} に書き込めませんでした。',
  appeared: '保存中にほかのプログラムがそこに作ったため、そのままにしました',
  refusedInFolder: 'フォルダーに保存していません: ブラウザーはそこで {file} という名前を許可していません。',
  nameRefused: 'ブラウザーがフォルダー内でこうした名前を許可しないため保存していません',
  tooLargeInPlace: 'その場で名前を変更していません: ファイルが {most} を超えています。これほど大きなファイルでは、'
    + 'ブラウザーが名前変更済みのコピーを元の場所に置くのに時間がかかり、その間にほかのプログラムがファイ'
    + 'ルに加えた変更は失われます。代わりに名前変更済みのコピーを保存するか、ファイルをロックする objtweak '
    + 'コマンドでその場で名前を変更してください。',
  inPlaceMost: '4 MiB',
  savingIntoFolder: { other: 'フォルダーに保存中: {done} / {count} 個のファイル。' },
  savingZip: { other: '{file} を保存中: {done} / {count} 個のファイル。' },
  holdingZip: { other: '{file} を作成中: {done} / {count} 個のファイル。' },
  dropNote: 'または、このページのどこかにファイルやフォルダーをドロップしてください。',
  folderLabel: 'またはフォルダー: その中の .obj モジュール (サブフォルダー内も含む):',
  pickFolder: 'フォルダーを選ぶ\u2026',
  clear: '結果を消去',
  columnFile: 'ファイル',
  columnVerdict: '結果',
  columnStatus: 'ステータス',
  columnSave: '保存',
  // A save of all's last word, kept past the start of the next run.
  previousSave: '前回の実行のすべての保存:',
  dismissSave: '閉じる',
  dismissSaveLabel: '前回の実行のすべての保存を閉じる',
};
