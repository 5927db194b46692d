'use strict';

// The page's own texts in Brazilian Portuguese, by the keys of the English
// table.
texts['pt-BR'] = {
  verdictRenamed: 'Renomeado: o campo de flag agora diz PS2FLBF.',
  verdictRenamedInPlace: 'Renomeado no local (o navegador substituiu o arquivo por uma cópia renomeada): o campo '
    + 'de flag agora diz PS2FLBF. Uma alteração que outro programa fizesse no arquivo enquanto a cópia era '
    + 'colocada se perderia; se outros programas podem estar gravando nele, use o comando objtweak, que bloqueia o '
    + 'arquivo.',
  verdictRenamedBefore: 'Já renomeado: o campo de flag já diz PS2FLBF, então nada foi alterado.',
  verdictDataError: 'Não renomeado: o campo de flag não diz nem PS2FLAG nem PS2FLBF. Nada foi alterado.',
  verdictShortFile: 'Não renomeado: o arquivo termina antes do fim do campo de flag. Nada foi alterado.',
  verdictChanged: 'Não renomeado: o navegador não conseguiu ler o arquivo, que mudou ou sumiu desde que foi '
    + 'escolhido. Nada foi alterado. Escolha-o de novo.',
  verdictCannotOpen: 'Não renomeado: não foi possível abrir o arquivo. Nada foi alterado.',
  verdictNotAllowed: 'Não renomeado: a página não teve permissão para gravar no arquivo. Nada foi alterado.',
  verdictNotWritable: 'Não renomeado: o navegador não deixou a página gravar no arquivo, que pode ser somente '
    + 'leitura ou estar numa pasta que é. Nada foi alterado.',
  verdictNotWritten: 'Não renomeado: o navegador não conseguiu gravar a cópia renomeada, então o arquivo não foi '
    + 'alterado.',
  verdictChangedBeforeWrite: 'Não renomeado: o arquivo mudou ou sumiu desde a sua execução, então nada foi '
    + 'gravado. Nada foi alterado. Escolha-o de novo.',
  verdictNotConfirmed: 'Não confirmado: o navegador não conseguiu pôr a cópia renomeada no lugar do arquivo, então '
    + 'o arquivo pode ou não ter sido alterado. Um arquivo ao lado cujo nome termina em .crswap é a cópia '
    + 'inacabada do navegador e pode ser apagado.',
  verdictChangedDuringSwap: 'Não confirmado: outro programa alterou o arquivo enquanto o navegador punha a cópia '
    + 'renomeada no lugar dele.',
  verdictNotFinished: 'Não renomeado: o comando não terminou. Nada foi alterado.',
  verdictNotSaved: 'Não salvo: o arquivo mudou ou sumiu desde que foi escolhido, então a cópia renomeada não pôde '
    + 'ser feita. Seu arquivo não foi alterado. Escolha-o de novo.',
  verdictOther: 'Não renomeado: veja a mensagem do comando.',
  nowHolds: ' Agora ele tem {bytes}, com {field}.',
  bytes: { one: '{count} byte', many: '{count} de bytes', other: '{count} bytes' },
  noWholeField: 'nenhum campo de flag inteiro',
  theField: 'o campo de flag {field}',
  unreadable: ' Ele não pode mais ser lido.',

  kindRenamed: 'renomeado',
  kindRenamedBefore: 'já renomeado',
  kindNotRenamed: 'não renomeado',
  kindNotConfirmed: 'não confirmado',
  headingRenamedInPlace: 'renomeado no local',
  headingNotSaved: 'não salvo',
  headingChangedDuringSwap: 'alterado por outro programa',
  heading: '{name}: {verdict}',
  status: 'Status de saída {status}',
  noStatus: 'Sem status de saída',
  printed: 'O que o comando mostrou',

  files: { one: '{count} arquivo', many: '{count} de arquivos', other: '{count} arquivos' },
  kindCount: '{kind}: {count}',
  filesByKind: '{files} ({kinds})',
  finished: 'Concluído: {files}',
  progress: '{done} de {files}',
  listSeparator: ', ',

  save: 'Salvar {name} renomeado',
  nothingSavedOf: 'Nada foi salvo de {name}.',
  notAsked: 'Nada foi salvo: o navegador não perguntou onde salvar {name}.',
  tooLargeToHold: 'Não salvo: {name} passa de {most}, o máximo que esta página guarda para um download. Salve-o '
    + 'no Chrome ou no Edge, ou renomeie-o com o comando objtweak.',
  beingSaved: 'O navegador está salvando {name}.',
  savedAs: 'Salvo como {name}.',
  couldNotWrite: 'Nada foi salvo de {name}: o navegador não conseguiu gravar {file}.',
  heldMost: '1 GiB',

  leftOut: ' {what}: {names}.',
  changedAfterRun: 'Não salvos, pois mudaram ou sumiram depois da sua execução',
  nothingSaved: 'Nada foi salvo.{notes}',
  nothingSavedOfZip: 'Nada foi salvo de {name}.{notes}',
  changedInZip: 'Nada foi salvo: {name} mudou ou sumiu enquanto era salvo em {file}. Escolha-o de novo e salve '
    + 'outra vez.',
  savedInZip: {
    one: '{count} arquivo renomeado salvo em {file}.{notes}',
    many: '{count} de arquivos renomeados salvos em {file}.{notes}',
    other: '{count} arquivos renomeados salvos em {file}.{notes}',
  },
  zipCouldNotWrite: 'Nada foi salvo: o navegador não conseguiu gravar {file}.',
  zipBeingSaved: {
    one: 'O navegador está salvando {file}: {count} arquivo renomeado.{notes}',
    many: 'O navegador está salvando {file}: {count} de arquivos renomeados.{notes}',
    other: 'O navegador está salvando {file}: {count} arquivos renomeados.{notes}',
  },
  zipTooLarge: 'Nada foi salvo: os arquivos são grandes demais para um só .zip, que comporta no máximo 4 GiB e '
    + '65.535 arquivos. Salve-os numa pasta, ou um de cada vez.',
  eachTooLarge: 'Não salvos, pois cada um passa dos {most} que esta página guarda para um download; salve-os no '
    + 'Chrome ou no Edge, ou renomeie-os com o comando objtweak',
  inParts: 'Os arquivos renomeados somam mais de {most}, o máximo que esta página guarda para um .zip: salve-os '
    + 'como {count} arquivos .zip, um de cada vez.{notes}',
  partName: 'renamed-{number}.zip',
  savePart: {
    one: 'Salvar {name} ({count} arquivo)',
    many: 'Salvar {name} ({count} de arquivos)',
    other: 'Salvar {name} ({count} arquivos)',
  },
  folderUnread: 'Nada foi salvo: o navegador não conseguiu ler a pasta {name}.',
  replace: '{name} já está nessa pasta. Substituí-lo pela cópia renomeada?',
  numbered: 'Numerados, pois outro arquivo renomeado tinha o nome',
  kept: 'Mantidos como estavam, não substituídos',
  notWrittenThere: 'Não salvos, pois o navegador não conseguiu gravá-los',
  savedInFolder: {
    one: '{count} arquivo renomeado salvo na pasta {name}.{notes}',
    many: '{count} de arquivos renomeados salvos na pasta {name}.{notes}',
    other: '{count} arquivos renomeados salvos na pasta {name}.{notes}',
  },

  pageTitle: 'objtweak: renomear o campo PS2FLAG de módulos objeto',
  about: 'Renomeia o campo de flag de arquivos de módulos objeto de PS2FLAG para PS2FLBF, exatamente como o '
    + 'comando {command}. Seus arquivos ficam neste computador: esta página lê só o campo e não envia nada a lugar '
    + 'nenhum.',
  languageLabel: 'Idioma',
  languageOfBrowser: 'O do navegador ({language})',
  chooseHeading: 'Escolher arquivos de módulos',
  filesLabel: 'Arquivos de módulos a renomear (cada cópia renomeada é salva como um arquivo próprio):',
  pickInPlace: 'Escolher arquivos para renomear no local\u2026',
  inPlaceNote: 'O navegador pergunta antes de deixar a página gravar neles. No local, o navegador grava uma cópia '
    + 'renomeada do arquivo inteiro onde o arquivo estava: o dono, os links e os atributos do arquivo não são '
    + 'mantidos, e o disco precisa de espaço para a cópia. O comando {command} mantém todos eles. O navegador não '
    + 'bloqueia nada: uma alteração que outro programa faça no arquivo enquanto a cópia é colocada se perde; se '
    + 'outros programas podem estar gravando nele, use o comando, que bloqueia o arquivo.',
  dropInPlace: 'Renomear no local os arquivos soltos (com uma cópia renomeada, como acima)',
  resultsHeading: 'Resultados',
  noneYet: 'Nenhum ainda.',
  onlyFailures: 'Mostrar só os arquivos não renomeados',
  saveZip: 'Salvar todos os renomeados num .zip',
  saveFolder: 'Salvar todos os renomeados numa pasta\u2026',
  appName: 'objtweak',
  appShortName: 'objtweak',
  appDescription: 'Renomeia uma vez, no local, o campo PS2FLAG de módulos objeto para PS2FLBF.',

  // The table, its folder choice and clear control, and the saves into a folder.
  headingVerdict: ': {verdict}',
  statusHeard: 'Status de saída ',
  statusNone: 'nenhum',
  saveShort: 'Salvar',
  othersLeftOut: {
    one: '{summary}; {count} outro arquivo deixado de fora, não é um módulo .obj',
    many: '{summary}; {count} de outros arquivos deixados de fora, não são módulos .obj',
    other: '{summary}; {count} outros arquivos deixados de fora, não são módulos .obj',
  },
  keptInFolder: 'Não salvo na pasta: {file} já estava lá e foi mantido como estava.',
  appearedInFolder: 'Não salvo na pasta: outro programa criou {file} lá durante o salvamento, e ele foi mantido como '
    + 'estava.',
  notWrittenInFolder: 'Não salvo na pasta: o navegador não conseguiu gravar {file}.',
  appeared: 'Mantidos como estavam, pois outro programa os criou lá durante o salvamento',
  refusedInFolder: 'Não salvo na pasta: o navegador não permite o nome {file} lá.',
  nameRefused: 'Não salvos, pois o navegador não permite esses nomes numa pasta',
  tooLargeInPlace: 'Não renomeado no local: o arquivo passa de {most}, e o navegador demora tanto para pôr uma cópia '
    + 'renomeada de um arquivo tão grande no lugar dele que uma alteração que outro programa fizesse nele nesse '
    + 'meio-tempo se perderia. Salve a cópia renomeada em vez disso, ou renomeie o arquivo no local com o comando '
    + 'objtweak, que bloqueia o arquivo.',
  inPlaceMost: '4 MiB',
  savingIntoFolder: {
    one: 'Salvando na pasta: {done} de {count} arquivo.',
    many: 'Salvando na pasta: {done} de {count} de arquivos.',
    other: 'Salvando na pasta: {done} de {count} arquivos.',
  },
  savingZip: {
    one: 'Salvando {file}: {done} de {count} arquivo.',
    many: 'Salvando {file}: {done} de {count} de arquivos.',
    other: 'Salvando {file}: {done} de {count} arquivos.',
  },
  holdingZip: {
    one: 'Criando {file}: {done} de {count} arquivo.',
    many: 'Criando {file}: {done} de {count} de arquivos.',
    other: 'Criando {file}: {done} de {count} arquivos.',
  },
  dropNote: 'Ou solte arquivos e pastas em qualquer parte desta página.',
  folderLabel: 'Ou uma pasta: seus módulos .obj, também nas subpastas:',
  pickFolder: 'Escolher uma pasta\u2026',
  clear: 'Limpar os resultados',
  columnFile: 'Arquivo',
  columnVerdict: 'Resultado',
  columnStatus: 'Status',
  columnSave: 'Salvar',
  // A save of all's last word, kept past the start of the next run.
  previousSave: 'Salvamento de tudo da execução anterior:',
  dismissSave: 'Dispensar',
  dismissSaveLabel: 'Dispensar o salvamento de tudo da execução anterior',
};
